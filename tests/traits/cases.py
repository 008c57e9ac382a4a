"""The cases on which the native build and the Windows build must judge
patterns alike: every byte, and the Shift_JIS sequences that matter, against
every class escape, every class name the pattern library knows (plain,
negated, case-insensitive), the word assertions, a case-insensitive literal
of every byte, an equivalence class of every byte, every byte after a
backslash, and the ways of writing numbers. Prints one case a line,
"PATTERN TEXT" in hexadecimal, grouped by pattern, for quorvex-pattern-probe.
"""
import sys

# The class names of the library (Boost 1.81).
CLASS_NAMES = ["alnum", "alpha", "blank", "cntrl", "d", "digit", "graph", "h", "l", "lower", "print",
               "punct", "s", "space", "u", "unicode", "upper", "v", "w", "word", "xdigit"]
CLASS_ESCAPES = "wWsSdDlLuUhHvV"

SINGLE_BYTES = [bytes([b]) for b in range(256)]
# Shift_JIS characters and neighbours: both bytes of a character, a trail byte
# that is an ASCII letter or a backslash, half-width katakana side by side,
# and a character between ASCII letters.
SEQUENCES = [
    "あ".encode("cp932"),           # 82 A0
    "ア".encode("cp932"),           # 83 41: trail byte 'A'
    "ソ".encode("cp932"),           # 83 5C: trail byte '\'
    "表".encode("cp932"),           # 95 5C
    "Ａ".encode("cp932"),           # 82 60
    "ｂ".encode("cp932"),           # 82 82
    "\u3000".encode("cp932"),       # 81 40, the ideographic space
    "漢".encode("cp932"),           # 8A BF
    "熙".encode("cp932"),           # EA A4
    "ⅰ".encode("cp932"),            # FA 40
    "ｱｲ".encode("cp932"),           # B1 B2
    b"a\x82",
    b"a" + "あ".encode("cp932") + b"b",
    b"x@" + "山田".encode("cp932") + b".jp",
]
TEXTS = SINGLE_BYTES + SEQUENCES


def class_patterns():
    patterns = [b"\\" + c.encode() for c in CLASS_ESCAPES]
    for name in CLASS_NAMES:
        n = name.encode()
        patterns += [b"[[:" + n + b":]]", b"[[:^" + n + b":]]", b"[^[:" + n + b":]]",
                     b"\\p{" + n + b"}", b"\\P{" + n + b"}"]
    # Names are tried again in lower case; sets combine classes.
    patterns += [b"[[:ALPHA:]]", b"[[:Word:]]", b"\\pL", b"[\\w\\s]", b"[^\\w\\s]", b"[\\d[:punct:]]", b"[\\W\\d]"]
    return patterns + [b"(?i)" + p for p in patterns]


# Word assertions need a neighbour: alone and beside ASCII letters and a
# Shift_JIS lead byte.
WORD_PATTERNS = [b"\\b", b"\\B", b"\\<", b"\\>", b"\\bA", b"\\BA", b"A\\b", b"\\ba", b"a\\b", b"\\b\\x82",
                 b"\\x82\\b", b"^\\w+$", b"^\\W+$"]


def literal_patterns():
    # Every byte as an escaped literal, and every byte above ASCII as itself,
    # the way Japanese text stands in a pattern.
    escaped = [b"(?i)\\x%02X" % b for b in range(256)]
    raw = [b"(?i)" + bytes([b]) for b in range(0x80, 256)]
    return escaped + raw


EQUIVALENCE_PATTERNS = [b"[[=" + bytes([b]) + b"=]]" for b in range(256)]
ESCAPED_BYTE_PATTERNS = [b"\\" + bytes([b]) for b in range(256)]

# Collating elements of two letters, and numbers: the Windows traits read
# only plain digits (no sign, no blank).
DIGRAPHS = [b"ae", b"AE", b"ch", b"ss", b"SS", b"ll"]
COLLATING_PATTERNS = ([b"[[=" + d + b"=]]" for d in DIGRAPHS] + [b"[[." + d + b".]]" for d in DIGRAPHS] +
                      [b"[[.space.]]", b"[[.tilde.]]", b"[[.NUL.]]", b"\\N{space}", b"[[=a=]b]"])
COLLATING_TEXTS = [b"ae", b"AE", b"a", b"e", b"ch", b"ss", b"S", b"ll", b"l", b" ", b"~", b"\x00", b"A", b"b"]
NUMBER_PATTERNS = [b"a{2}", b"a{+2}", b"a{ 2}", b"a{2, 3}", b"a{2,+3}", b"a{-1}", b"a{1,2}b", b"\\x41",
                   b"\\x{41}", b"\\x{+41}", b"\\x{ 41}", b"\\x{-41}", b"\\101", b"\\0101", b"(a)\\1", b"(a)\\g1",
                   b"(a)\\g{+1}", b"(a)\\g{-1}", b"(a)(?1)", b"(a)(?+1)", b"\\cA", b"\\e"]
NUMBER_TEXTS = [b"a", b"aa", b"aaa", b"aab", b"A", b"a{+2}", b"a{ 2}", b"a{2, 3}", b"a{-1}", b"\x01", b"\x1b",
                b"x{+41}", b"x{ 41}"]


def main():
    groups = [
        (class_patterns(), TEXTS),
        (WORD_PATTERNS, TEXTS),
        (literal_patterns(), TEXTS),
        (EQUIVALENCE_PATTERNS, SINGLE_BYTES),
        (ESCAPED_BYTE_PATTERNS, SINGLE_BYTES),
        (COLLATING_PATTERNS, COLLATING_TEXTS),
        (NUMBER_PATTERNS, NUMBER_TEXTS),
    ]
    out = sys.stdout
    for patterns, texts in groups:
        for pattern in patterns:
            for text in texts:
                out.write(pattern.hex() + " " + text.hex() + "\n")


if __name__ == "__main__":
    main()
