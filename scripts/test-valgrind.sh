#!/usr/bin/env bash
# Memcheck over the native code: the unit tests (load, reload and check
# cycles among them; the catastrophic-pattern and step-bound searches are left out, they
# only burn time under valgrind) and the quorvex-check dry run on allowed,
# refused, explained and linted inputs. Any error or a definite or indirect
# leak fails the stage.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/valgrind
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" -j2 quorvex_unit_tests quorvex-check

memcheck=(valgrind --quiet --tool=memcheck --error-exitcode=99 --leak-check=full
          --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect
          --track-origins=yes)

echo "--- unit tests"
"${memcheck[@]}" "$build/tests/unit/quorvex_unit_tests" --gtest_filter='-CatastrophicPatterns.*:SearchBound*' --gtest_brief=1

tool="$build/tools/quorvex-check"
if [ ! -x "$tool" ]; then
    echo "valgrind: $tool was not built; the dry-run tool is not checked" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'ALL=^[a-z]+@corp\\.jp$\r\n[^boss@corp\\.jp$]\r\nTO=@partner\\.jp$\r\nBCC=@partner\\.jp$\r\nCC=(\r\n[(]\r\nTO=.*\r\n' >"$work/q.conf"
printf 'ann@corp.jp\r\nzed@evil.jp\r\n' >"$work/to.txt"

# Each run: expected exit status, then the tool's arguments.
runs=(
    "0|--config $work/q.conf --from boss@corp.jp --to ann@corp.jp --bcc x@partner.jp"
    "2|--config $work/q.conf --from boss@corp.jp --to-file $work/to.txt --explain"
    "2|--config $work/q.conf --from nobody --to-file $work/to.txt --encoding cp932"
    "0|--config $work/q.conf --from nobody"
    "3|--config $work/q.conf --lint"
    "1|--config $work/missing.conf --to a"
    "1|--config"
)
status=0
for run in "${runs[@]}"; do
    want=${run%%|*}
    read -r -a args <<<"${run#*|}"
    set +e
    "${memcheck[@]}" "$tool" "${args[@]}" >"$work/out" 2>"$work/err"
    got=$?
    set -e
    if [ "$got" -ne "$want" ]; then
        echo "FAIL quorvex-check ${args[*]}: exit $got, want $want"
        cat "$work/err"
        status=1
    else
        echo "PASS quorvex-check ${args[*]}"
    fi
done
exit $status
