#!/usr/bin/env bash
# Every search of the plug-in and of quorvex-check runs the bounded matcher of
# src/config/pattern.h (searchPattern). The step bound there covers exactly one
# matcher type, so a search written anywhere else (regex_search or
# regex_match over a std::string's iterators, with match results of its own,
# an iterator over matches) would get the library's own, far larger budget.
# This lists every such call in src/ and tools/ outside pattern.h, and fails
# when there is one.
#   bounded_searches.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(dirname "$0")/../..}
cd "$root"

searches='regex_(search|match|replace|grep|iterator|token_iterator)|perl_matcher|match_results|\b[sc]match\b'
if ! [ -f src/config/pattern.h ] || ! grep -Eq "$searches" src/config/pattern.h; then
    echo "FAIL: no search found in src/config/pattern.h: the check looks in the wrong place"
    exit 1
fi
found=$(grep -rEn --include='*.cpp' --include='*.h' "$searches" src tools | grep -v '^src/config/pattern\.h:' || true)
if [ -n "$found" ]; then
    echo "FAIL: searches that do not go through searchPattern:"
    echo "$found"
    exit 1
fi
echo "PASS: every search in src/ and tools/ goes through searchPattern"
