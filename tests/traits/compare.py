"""compare.py NATIVE WINDOWS: holds the verdicts of quorvex-pattern-probe
from the two builds against each other, case by case. Prints each pattern on
which they differ (in case order), with how many texts and one example, and
a summary line; exits 1 when any case differs or the two runs did not judge
the same non-empty list of cases.
"""
import sys

def readable(hex_bytes):
    """Printable ASCII as itself, every other byte as <HH>."""
    return "".join(chr(b) if 0x21 <= b < 0x7F else "<%02X>" % b for b in bytes.fromhex(hex_bytes))


def read(path):
    with open(path, "rb") as f:
        return [line.decode("ascii").split(" ") for line in f.read().splitlines()]


def main(native_path, windows_path):
    native, windows = read(native_path), read(windows_path)
    if not native or len(native) != len(windows):
        print(f"the runs judged {len(native)} and {len(windows)} cases")
        return 1
    differing = {}  # pattern -> [count, first example]
    for (pattern, text, native_verdict), (w_pattern, w_text, windows_verdict) in zip(native, windows):
        if (pattern, text) != (w_pattern, w_text):
            print(f"the runs judged different cases: {pattern} {text} and {w_pattern} {w_text}")
            return 1
        if native_verdict != windows_verdict:
            entry = differing.setdefault(pattern, [0, f"{readable(text)}: native {native_verdict}, "
                                                      f"windows {windows_verdict}"])
            entry[0] += 1
    for pattern, (count, example) in differing.items():
        print(f"pattern {readable(pattern)}: {count} texts differ, e.g. {example}")
    total = sum(count for count, _ in differing.values())
    print(f"{len(native)} cases, {total} differ, in {len(differing)} patterns")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
