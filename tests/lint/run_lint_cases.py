"""Runs the lint cases: each tests/lint/cases/*.conf is a configuration whose
expected findings stand in its own comment lines, the way a lit test keeps
its CHECK lines beside its input. The arguments are the command that runs
quorvex-check (the native binary, or a Wine loader and the .exe).

A case holds lines the plug-in skips as comments:

  #| expect KIND: MESSAGE        a finding on the next line that is no "#|" line
  #| expect +N KIND: MESSAGE     ... on the line N lines below that one
  #| expect @N KIND: MESSAGE     ... on line N of the file
  #| saved utf-8                 the expectations are UTF-8 (else Shift_JIS,
                                 as a configuration is saved)
  #| output cp932                also lint with --encoding cp932 and compare
                                 the bytes

MESSAGE is the whole message; "{...}" in it stands for any text. The case
passes when --lint prints exactly the expected findings, in line order (on
one line in the order written), and exits 3, or prints nothing and exits 0
when nothing is expected; and when --format json (one document) and
--format jsonl (JSON Lines) say the same findings as data, with an example
exactly for the findings that show a confirmed text, quoted in their message.
"""
import json
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
CASES = HERE / "cases"
sys.path.insert(0, str(HERE.parent / "tool"))
from tool_tests import Runner, expect_stderr  # noqa: E402

DIRECTIVE = re.compile(rb"^#\|\s*(.*)$")
EXPECT = re.compile(rb"^expect(?:\s+(@|\+)(\d+))?\s+([a-z0-9-]+):\s(.*)$")
TEXT_LINE = re.compile(r"^(.*?):(\d+): (.*) \[([a-z0-9-]+)\]$")
JSON_KEYS = ["file", "line", "kind", "message", "example"]
# The findings that show a text the pattern engine confirmed getting through
# (or giving up on): they, and only they, carry an example; but a search
# that gives up only on a long text says the text's length and shape, and
# shows no text.
EXAMPLE_KINDS = {"any-domain", "other-domain", "other-sender", "gives-up"}
LONG_TEXT = re.compile(r"gives up on the search in (?:an entry|a sender text) of [\d,]+ bytes ")


class CaseError(Exception):
    pass


def read_case(path):
    """The expectations of a case: ([(line, kind, message bytes)], its
    encoding, whether to lint in cp932 too)."""
    lines = path.read_bytes().split(b"\n")
    lines = [l[:-1] if l.endswith(b"\r") else l for l in lines]
    directives = [DIRECTIVE.match(l) for l in lines]
    encoding, cp932, expected = "cp932", False, []
    for index, found in enumerate(directives):
        if not found:
            continue
        words = found.group(1).rstrip()
        if words == b"saved utf-8":
            encoding = "utf-8"
            continue
        if words == b"output cp932":
            cp932 = True
            continue
        expect = EXPECT.match(words)
        if not expect:
            raise CaseError(f"line {index + 1}: not understood: {found.group(0)!r}")
        how, number, kind, message = expect.groups()
        if how == b"@":
            line = int(number)
        else:
            anchor = next((i for i in range(index + 1, len(directives)) if not directives[i]), None)
            if anchor is None:
                raise CaseError(f"line {index + 1}: no line after it for the finding to be on")
            line = anchor + 1 + (int(number) if how == b"+" else 0)
        expected.append((line, kind.decode(), message))
    expected.sort(key=lambda e: e[0])  # stable: on one line, as written
    return expected, encoding, cp932


def message_pattern(message):
    return re.compile(".*".join(re.escape(part) for part in message.split("{...}")), re.S)


def text_findings(out, name, encoding):
    """(line, kind, message) of each line of a text report, or a problem."""
    try:
        lines = out.decode(encoding).split("\n")
    except UnicodeDecodeError as error:
        return None, [f"the report is not {encoding}: {error}"]
    if lines[-1] != "":
        return None, ["output does not end with a line feed"]
    findings, problems = [], []
    for line in lines[:-1]:
        parts = TEXT_LINE.match(line)
        if not parts or parts.group(1) != name:
            problems.append(f"not a finding of {name}: {line!r}")
            continue
        findings.append((int(parts.group(2)), parts.group(4), parts.group(3)))
    return findings, problems


def compare(findings, expected, encoding):
    problems = []
    for i in range(max(len(findings), len(expected))):
        got = findings[i] if i < len(findings) else None
        want = expected[i] if i < len(expected) else None
        if want is not None:
            line, kind, message = want
            message = message.decode(encoding)
            if got and got[0] == line and got[1] == kind and message_pattern(message).fullmatch(got[2]):
                continue
            want = f"{line}: {message} [{kind}]"
        got = f"{got[0]}: {got[2]} [{got[1]}]" if got else None
        problems.append(f"finding {i + 1}:\n      got  {got}\n      want {want}")
    return problems


def shown(example):
    """An example as a message quotes it: control bytes as \\r \\n \\t \\xHH."""
    named = {"\r": "\\r", "\n": "\\n", "\t": "\\t"}
    return "".join(named.get(c, f"\\x{ord(c):02X}" if ord(c) < 0x20 or c == "\x7f" else c) for c in example)


def json_lines(out):
    """The objects of a JSON Lines report, and the lines that are no JSON."""
    objects, problems = [], []
    for line in out.decode("utf-8", "strict").split("\n")[:-1]:
        try:
            objects.append(json.loads(line))
        except ValueError as error:
            problems.append(f"not JSON ({error}): {line!r}")
    return objects, problems


def json_document(out):
    """The objects of a JSON document report: one array, read whole."""
    try:
        document = json.loads(out.decode("utf-8", "strict"))
    except ValueError as error:
        return [], [f"not one JSON document ({error}): {out!r}"]
    if not isinstance(document, list):
        return [], [f"not an array: {document!r}"]
    return document, []


def json_problems(objects, name, text):
    """The objects of a JSON report against the findings of the text report."""
    problems = []
    for i, (finding, got) in enumerate(zip(text, objects)):
        if list(got) != JSON_KEYS:
            problems.append(f"object {i + 1}: keys {list(got)}, want {JSON_KEYS}")
            continue
        if (got["file"], got["line"], got["kind"], got["message"]) != (name, *finding):
            problems.append(f"object {i + 1}: {got!r} says other than the text report's {finding!r}")
        example = got["example"]
        shows = got["kind"] in EXAMPLE_KINDS and not LONG_TEXT.search(got["message"])
        if (example is not None) != shows:
            problems.append(f"object {i + 1}: example {example!r} for a finding [{got['kind']}]")
        elif example is not None and (not isinstance(example, str) or f'"{shown(example)}"' not in got["message"]):
            problems.append(f"object {i + 1}: example {example!r} is not quoted in its message")
    if len(objects) != len(text):
        problems.append(f"{len(objects)} objects, {len(text)} findings in the text report")
    return problems


def run_case(runner, path):
    name = path.name
    try:
        expected, encoding, cp932 = read_case(path)
    except CaseError as error:
        runner.verdict(f"lint case {name}", [str(error)])
        return
    want_rc = 3 if expected else 0
    runs = [("text", [], "utf-8")] + ([("cp932", ["--encoding", "cp932"], "cp932")] if cp932 else [])
    text = []
    for label, extra, output in runs:
        rc, out, err = runner.run(["--config", name, "--lint"] + extra, cwd=CASES)
        problems = [] if rc == want_rc else [f"exit: got {rc}, want {want_rc}"]
        findings, more = text_findings(out, name, output)
        problems += more
        if findings is not None:
            # Characters against characters: the report read in its encoding,
            # the expectations in the file's.
            problems += compare(findings, expected, encoding)
            if output == "utf-8":
                text = findings
        runner.verdict(f"lint case {name} ({label})", problems + expect_stderr(err, None))
    for form, read in [("json", json_document), ("jsonl", json_lines)]:
        rc, out, err = runner.run(["--config", name, "--lint", "--format", form], cwd=CASES)
        problems = [] if rc == want_rc else [f"exit: got {rc}, want {want_rc}"]
        try:
            objects, problems_read = read(out)
            problems += problems_read + json_problems(objects, name, text)
        except UnicodeDecodeError as error:
            problems.append(f"the JSON report is not UTF-8: {error}")
        runner.verdict(f"lint case {name} ({form})", problems + expect_stderr(err, None))


def main():
    if len(sys.argv) < 2:
        print(f"usage: {sys.argv[0]} COMMAND... (e.g. build/native/tools/quorvex-check)", file=sys.stderr)
        return 1
    runner = Runner(sys.argv[1:])
    cases = sorted(CASES.glob("*.conf"))
    if not cases:
        runner.verdict("lint cases", [f"no case in {CASES}"])
    for path in cases:
        run_case(runner, path)
    print(f"{runner.passes} passed, {runner.failures} failed")
    return 1 if runner.failures else 0


if __name__ == "__main__":
    sys.exit(main())
