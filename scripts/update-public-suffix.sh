#!/usr/bin/env bash
# Replaces the pinned Public Suffix List in third_party/publicsuffix/ and
# writes where it came from, its date and its SHA-256 into the README there,
# the one record of them (the build reads the date from it, and refuses a
# copy whose SHA-256 differs).
# Usage: scripts/update-public-suffix.sh          Debian's package publicsuffix
#        scripts/update-public-suffix.sh FILE     a copy of the list
#        scripts/update-public-suffix.sh URL      e.g. https://publicsuffix.org/list/public_suffix_list.dat
set -euo pipefail
cd "$(dirname "$0")/.."
dir=third_party/publicsuffix
debian=/usr/share/publicsuffix/public_suffix_list.dat
from=${1:-$debian}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
new=$work/public_suffix_list.dat
case $from in
http://* | https://*)
    # -R keeps the server's time of the file, its date when it has no header.
    if ! curl -fsSL --max-time 120 -R -o "$new" "$from"; then
        echo "update-public-suffix.sh: cannot fetch $from" >&2
        exit 1
    fi
    source_text="$from, fetched $(date -u +%Y-%m-%d)"
    ;;
*)
    if [ ! -f "$from" ]; then
        hint=
        [ -z "${1:-}" ] && hint=" (install Debian's package publicsuffix, or give a file or URL)"
        echo "update-public-suffix.sh: no list at $from$hint" >&2
        exit 1
    fi
    cp -p "$from" "$new"
    if [ "$(realpath "$from")" = "$(realpath "$debian" 2> /dev/null)" ] &&
        version=$(dpkg-query -W -f='${Version}' publicsuffix 2> /dev/null); then
        source_text="Debian package publicsuffix $version ($debian)"
    else
        source_text="the file $(realpath "$from")"
    fi
    ;;
esac

# A list the build cannot take is refused here, not at the next build.
python3 cmake/public_suffix_source.py --list "$new" > /dev/null

# Its date: the list's own header lines when it has them, else the file's.
header_date=$(sed -n 's|^// VERSION: *\([0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\).*|\1|p' "$new" | head -1)
commit=$(sed -n 's|^// COMMIT: *\([0-9a-f]\{7,\}\).*|\1|p' "$new" | head -1)
date=${header_date:-$(date -u -r "$new" +%Y-%m-%d)}
digest=$(sha256sum "$new" | cut -d' ' -f1)

# The new README first, so that a failure leaves the old copy with its record.
python3 - "$dir/README.md" "$work/README.md" "$date" "$source_text" \
    "${commit:-none (the copy has no COMMIT header line)}" "$digest" <<'EOF'
import sys
path, out, *values = sys.argv[1:]
lines = open(path, encoding="utf-8").read().split("\n")
for name, value in zip(["Date", "Taken from", "Commit", "SHA-256"], values):
    found = [i for i, line in enumerate(lines) if line.startswith(f"- {name}: ")]
    if len(found) != 1:
        sys.exit(f"update-public-suffix.sh: {path} needs exactly one line \"- {name}: ...\"")
    lines[found[0]] = f"- {name}: {value}"
open(out, "w", encoding="utf-8", newline="\n").write("\n".join(lines))
EOF
cp "$new" "$dir/public_suffix_list.dat"
cp "$work/README.md" "$dir/README.md"
echo "update-public-suffix.sh: $dir/public_suffix_list.dat of $date from $source_text"
git diff --stat -- "$dir"
