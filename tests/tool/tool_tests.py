"""Contract tests of quorvex-check, one table row per case.

Each case runs the tool (the command given on the command line, so the same
table checks the native binary and the .exe under Wine) in tests/tool/data
and compares the exit status, the exact bytes of standard output, and what
standard error says.
"""
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

DATA = Path(__file__).resolve().parent / "data"
# The sample configuration that ships, as seen from DATA.
SAMPLE = "../../../examples/Quorvex.conf"

# The notice texts, written as the user reads them; the expected bytes are
# their code page 932 form, or UTF-8 for the default output.
GENERIC = "なんか駄目です。。。\r\n送信先を見直すか、設定(Quorvex.conf)を見直してください。"
PREFIX = "許可されていないアドレス("
SUFFIX = ")があります。。。\r\n"
ADVICE = "送信先を見直すか、設定(Quorvex.conf)を見直してください。"


def listing(*entries):
    """The listing notice for refused entries (each already a str)."""
    return PREFIX + "".join(e + "\n" for e in entries) + SUFFIX + ADVICE


def refused(notice, encoding="utf-8"):
    return b"refused\n" + notice.encode(encoding) + b"\n"


ALLOWED = b"allowed\n"
BOSS = "Boss <boss@office.example>"
CHIEF = "Chief <boss@office.example>"

# Verdict cases: name, arguments after the tool, exit status, exact stdout,
# and a pattern that standard error must contain (None: no message at all).
CHECK_CASES = [
    ("default ALL allows", ["--config", "basic.conf", "--to", "ann@office.example"], 0, ALLOWED, None),
    ("default CC list allows", ["--config", "basic.conf", "--cc", "list@lists.example"], 0, ALLOWED, None),
    ("section TO allows for its sender",
     ["--config", "basic.conf", "--from", BOSS, "--to", "bob@partner.example"], 0, ALLOWED, None),
    ("section BCC allows",
     ["--config", "basic.conf", "--from", BOSS, "--bcc", "archive@backup.example"], 0, ALLOWED, None),
    ("one refused entry is listed",
     ["--config", "basic.conf", "--from", CHIEF, "--to", "ann@office.example\nzed@evil.example"],
     2, refused(listing("zed@evil.example")), None),
    ("listing in code page 932 bytes",
     ["--config", "basic.conf", "--from", CHIEF, "--to", "zed@evil.example", "--encoding", "cp932"],
     2, refused(listing("zed@evil.example"), "cp932"), None),
    ("each found section records its first refusal, in file order",
     ["--config", "basic.conf", "--from", BOSS, "--to", "bob@partner.example\nzed@customer.example"],
     2, refused(listing("zed@customer.example", "bob@partner.example")), None),
    ("no section for the sender: general text",
     ["--config", "basic.conf", "--from", "Nobody <n@x.example>", "--to", "zed@evil.example"],
     2, refused(GENERIC), None),
    ("general text in code page 932 bytes",
     ["--config", "basic.conf", "--to", "zed@evil.example", "--encoding", "cp932"],
     2, refused(GENERIC, "cp932"), None),
    ("empty configuration refuses a checked send",
     ["--config", "empty.conf", "--to", "ann@office.example"], 2, refused(GENERIC), None),
    ("all fields empty: allowed without a check", ["--config", "empty.conf", "--from", BOSS], 0, ALLOWED, None),
    ("fields given as empty texts: allowed without a check",
     ["--config", "empty.conf", "--to", "", "--cc", "", "--bcc", ""], 0, ALLOWED, None),
    ("an empty To with a Cc is still checked",
     ["--config", "empty.conf", "--to", "", "--cc", "x@y.example"], 2, refused(GENERIC), None),
    ("CR LF field file: entries lose the CR, the listing has LF only",
     ["--config", "basic.conf", "--from", CHIEF, "--to-file", "to_crlf.txt"],
     2, refused(listing("zed@evil.example")), None),
    ("Shift_JIS field file, UTF-8 output",
     ["--config", "sjis.conf", "--to-file", "to_sjis.txt"], 2, refused(listing("山田@evil.example")), None),
    ("Shift_JIS field file, raw output",
     ["--config", "sjis.conf", "--to-file", "to_sjis.txt", "--encoding", "cp932"],
     2, refused(listing("山田@evil.example"), "cp932"), None),
    ("a CR inside an entry does not let ^ and $ hold there",
     ["--config", "single_line.conf", "--to-file", "to_cr_inside.txt"],
     2, refused(listing("evil@x.example\rann@office.example")), None),
    ("sender file read exactly: anchored section found",
     ["--config", "basic.conf", "--from-file", "from_exact.txt", "--to", "bob@partner.example"], 0, ALLOWED, None),
    ("sender file read exactly: a trailing CR LF defeats the anchored section",
     ["--config", "basic.conf", "--from-file", "from_crlf.txt", "--to", "bob@partner.example"],
     2, refused(GENERIC), None),
    ("a search the engine gives up on refuses with the general text",
     ["--config", "complexity.conf", "--to", "x" * 40], 2, refused(GENERIC), rb"(?i)error.*complex"),
    ("the same with --explain: one error line, no explanation",
     ["--config", "complexity.conf", "--to", "x" * 40, "--explain"], 2, refused(GENERIC), rb"(?i)error.*complex"),
    ("the search that gave up is named by its file line and pattern",
     ["--config", "complexity.conf", "--to", "x" * 40], 2, refused(GENERIC),
     rb'the send is refused: complexity\.conf:2: pattern "\(x\+x\+\)\+y": the pattern library gave up on the search'
     rb' \(.*complex'),
    ("a rule of a section that gives up is named",
     ["--config", "gives_up.conf", "--from", "boss@office.example", "--cc", "x" * 40], 2, refused(GENERIC),
     rb'gives_up\.conf:8: pattern "\(x\+x\+\)\+y": the pattern library gave up on the search \(.*complex'),
    ("a sender pattern that gives up is named as a section name",
     ["--config", "gives_up.conf", "--from", "a" * 40 + "!", "--to", "x@y.example"], 2, refused(GENERIC),
     rb'gives_up\.conf:4: section name "\^\(a\+\)\+\$": the pattern library gave up on the search \(.*complex'),
    ("\\w takes half-width katakana, as in the Japanese locale of Windows",
     ["--config", "classes.conf", "--to-file", "to_katakana.txt"], 0, ALLOWED, None),
]

# Texts typed on the command line reach the check as the Shift_JIS bytes the
# plug-in sees, from the terminal's encoding: name, how the arguments are
# typed, arguments, exit status, exact stdout, stderr pattern. "utf-8": as
# the caller's locale has them (UTF-8, or C taken as UTF-8; Wine hands the
# .exe the same characters). "cp932": natively under a Shift_JIS locale; the
# .exe from a batch file saved in Shift_JIS, as a Windows user would. sjis.conf
# allows 表@office.example (表 is 0x95 0x5C, its second byte a backslash);
# typed.conf has a section for the sender 山田 <yamada@office.example>.
YAMADA = "山田 <yamada@office.example>"
TYPED_CASES = [
    ("UTF-8 recipient is converted", "utf-8", ["--config", "sjis.conf", "--to", "表@office.example"], 0, ALLOWED, None),
    ("UTF-8 recipient in the --to=TEXT form", "utf-8", ["--config=sjis.conf", "--to=表@office.example"], 0, ALLOWED,
     None),
    ("UTF-8 sender is converted", "utf-8",
     ["--config", "typed.conf", "--from", YAMADA, "--to", "bob@partner.example"], 0, ALLOWED, None),
    ("code page 932 recipient", "cp932", ["--config", "sjis.conf", "--to", "表@office.example"], 0, ALLOWED, None),
    ("code page 932 sender", "cp932",
     ["--config", "typed.conf", "--from", YAMADA, "--to", "bob@partner.example"], 0, ALLOWED, None),
    ("a value that starts with a dash is still the value", "utf-8",
     ["--config", "basic.conf", "--to", "-zed@evil.example"], 2, refused(GENERIC), None),
    ("a character without a Shift_JIS form is an error naming its option", "utf-8",
     ["--config", "sjis.conf", "--cc", "\U0001F600@office.example"], 1, b"", rb"--cc .*Shift_JIS"),
    ("a sender without a Shift_JIS form", "utf-8",
     ["--config", "typed.conf", "--from", "\u00e9\u2603 <a@b>", "--to", "x@y"], 1, b"", rb"--from .*Shift_JIS"),
]
# --exact takes the bytes of the command line. Natively those are the UTF-8
# bytes, which the Shift_JIS patterns do not match (the notice shows them as
# mojibake); on Windows they are the ANSI code page's, 932 in the Japanese
# locale, so the verdict is the converted one.
EXACT_CASES = [
    ("recipient", ["--config", "sjis.conf", "--to", "表@office.example", "--exact"],
     (2, b"refused\n" + listing("表".encode().decode("cp932") + "@office.example").encode() + b"\n"), (0, ALLOWED)),
    ("sender", ["--config", "typed.conf", "--from", YAMADA, "--to", "bob@partner.example", "--exact"],
     (2, refused(GENERIC)), (0, ALLOWED)),
]

# Policy test files (--test): name, arguments, exit status, exact stdout, stderr pattern.
FAIL_EXPLAINED = (
    b"policy_fail.txt:3: expected allowed, got refused with the general notice\n"
    b"    to \"zed@evil.example\": not allowed by any rule (no section's sender pattern is found in the sender text)\n"
    b"policy_fail.txt:4: expected refused listing \"other@evil.example\", got refused listing"
    b" \"zed@evil.example\", \"bob@partner.example\"\n"
    b"    to \"bob@partner.example\": allowed by section \"^Boss <boss@office\\.example>$\" (line 4): TO pattern"
    b" \"^[a-z]+@partner\\.example$\" (line 5), but that section does not allow every entry\n"
    b"    to \"zed@evil.example\": not allowed by any rule\n"
    b"policy_fail.txt: 3 cases, 1 passed, 2 failed\n")
POLICY_CASES = [
    ("UTF-8 with BOM and CR LF, several entries in a field, listed names",
     ["--config", "basic.conf", "--test", "policy_pass.txt"], 0, b"policy_pass.txt: 4 cases, 4 passed, 0 failed\n", None),
    ("failing cases with their lines, expectations and explanations",
     ["--config", "basic.conf", "--test", "policy_fail.txt"], 2, FAIL_EXPLAINED, None),
    ("Shift_JIS typed in a UTF-8 file, and as \\x escapes",
     ["--config", "sjis.conf", "--test", "policy_utf8_sjis.txt"], 0,
     b"policy_utf8_sjis.txt: 4 cases, 4 passed, 0 failed\n", None),
    ("the same cases in a file saved in Shift_JIS",
     ["--config", "sjis.conf", "--test", "policy_sjis.txt"], 0, b"policy_sjis.txt: 4 cases, 4 passed, 0 failed\n", None),
    ("escaped CR and field separator inside entries",
     ["--config", "single_line.conf", "--test", "policy_escapes.txt"], 0,
     b"policy_escapes.txt: 3 cases, 3 passed, 0 failed\n", None),
    ("the sample's test file passes against the sample", ["--config", SAMPLE, "--test", "../../../examples/Quorvex-tests.txt"],
     0, b"../../../examples/Quorvex-tests.txt: 13 cases, 13 passed, 0 failed\n", None),
    ("a case on which a search gives up names the case and the pattern",
     ["--config", "gives_up.conf", "--test", "policy_gives_up.txt"], 2,
     b"policy_gives_up.txt:3: expected allowed, got refused with the general notice\n"
     b"policy_gives_up.txt: 2 cases, 1 passed, 1 failed\n",
     rb'policy_gives_up\.txt:3: .*gives_up\.conf:8: pattern "\(x\+x\+\)\+y": the pattern library gave up'),
    ("compare: the search that gave up is named in the configuration that has it",
     ["--config", "gives_up.conf", "--compare", "basic.conf", "--from", "boss@office.example", "--cc", "x" * 40], 0,
     b"the send: refused -> refused\nbasic.conf -> gives_up.conf: 1 send, 0 changed\n",
     rb'the send: .*gives_up\.conf:8: pattern "\(x\+x\+\)\+y": the pattern library gave up'),
    ("unreadable test file", ["--config", "basic.conf", "--test", "no-such.txt"], 1, b"", rb"--test.*no-such\.txt"),
    ("unreadable old configuration", ["--config", "basic.conf", "--compare", "gone.conf", "--to", "x"], 1, b"",
     rb"gone\.conf"),
    ("compare one send: nothing changed",
     ["--config", "basic_edit.conf", "--compare", "basic.conf", "--to", "ann@office.example"], 0,
     b"the send: allowed -> allowed\nbasic.conf -> basic_edit.conf: 1 send, 0 changed\n", None),
    ("compare a test file: the changed send is marked",
     ["--config", "basic_edit.conf", "--compare", "basic.conf", "--test", "policy_pass.txt"], 2,
     b"policy_pass.txt:2: allowed -> allowed\npolicy_pass.txt:3: allowed -> refused  CHANGED\n"
     b"policy_pass.txt:4: refused -> refused\npolicy_pass.txt:7: refused -> refused\n"
     b"basic.conf -> basic_edit.conf: 4 sends, 1 changed\n", None),
]

# Lines a test file cannot hold: the file's bytes after one good line, and
# the phrase of the one message, which names line 2.
GOOD_LINE = b"allowed | | ann@office.example\n"
BAD_POLICY_LINES = [
    ("unknown verdict", b"maybe | | a@b\n", b'"allowed" or "refused", not "maybe"'),
    ("too few fields", b"allowed | a@b\n", b"has 2 fields"),
    ("too many fields", b"refused | | a | | | a | x\n", b"has 7 fields"),
    ("unknown escape", b"allowed | | a\\q@b\n", b'unknown escape "\\q"'),
    ("short byte escape", b"allowed | | a\\x9\n", b"two hexadecimal digits"),
    ("character without a Shift_JIS form", "allowed | | \U0001F600@b\n".encode(), b"no Shift_JIS form"),
    ("listed names for an allowed send", b"allowed | | a@b | | | a@b\n", b"lists refused entries"),
    ("bytes that are neither UTF-8 nor Shift_JIS", b"allowed | | a\xff@b\n", b"not valid Shift_JIS"),
]

USAGE_CASES = [
    # name, arguments, pattern that the one stderr line must contain
    ("no --config", ["--to", "x"], rb"--config"),
    ("missing configuration file is named", ["--config", "no-such.conf", "--to", "x"], rb"no-such\.conf"),
    ("a directory is not a readable configuration", ["--config", ".", "--to", "x"], rb'"\."'),
    ("missing field file is named", ["--config", "basic.conf", "--to-file", "no-such.txt"], rb"--to-file.*no-such\.txt"),
    ("missing sender file is named", ["--config", "basic.conf", "--from-file", "gone.txt", "--to", "x"], rb"gone\.txt"),
    ("unknown option", ["--config", "basic.conf", "--too", "x"], rb"--too"),
    ("text and file for one field", ["--config", "basic.conf", "--to", "x", "--to-file", "to_crlf.txt"], rb"--to"),
    ("bad encoding", ["--config", "basic.conf", "--encoding", "latin1"], rb"latin1"),
    ("option without its value", ["--config", "basic.conf", "--to"], rb"--to needs a value"),
    ("lint takes no recipients", ["--config", "basic.conf", "--lint", "--to", "x"], rb"--lint"),
    ("lint and explain together", ["--config", "basic.conf", "--lint", "--explain"], rb"--lint and --explain"),
    ("configuration given twice", ["--config", "basic.conf", "--config", "empty.conf"], rb"--config given twice"),
    ("lint of a missing file", ["--config", "no-such.conf", "--lint"], rb"no-such\.conf"),
    ("test takes no recipients", ["--config", "basic.conf", "--test", "policy_pass.txt", "--to", "x"], rb"--test"),
    ("test explains failures itself", ["--config", "basic.conf", "--test", "policy_pass.txt", "--explain"],
     rb"--explain"),
    ("lint and test together", ["--config", "basic.conf", "--lint", "--test", "policy_pass.txt"], rb"--lint"),
    ("compare without its file", ["--config", "basic.conf", "--compare"], rb"--compare needs a value"),
    ("a flag given twice", ["--config", "basic.conf", "--lint", "--lint"], rb"--lint given twice"),
    ("an argument after -- is no option", ["--config", "basic.conf", "--to", "a", "--", "b"], rb'unknown argument "b"'),
    ("an empty value after =", ["--config", "basic.conf", "--to="], rb"--to needs a value"),
    ("a test file without a case", ["--config", "basic.conf", "--test", "empty.conf"], rb"no case"),
]

# Lint of lint.conf: (line, phrase) in output order; nothing else may appear.
LINT_EXPECTED = [
    (3, 'pattern "ann@office\\.example" neither starts with ^ nor ends with $'),
    (4, 'pattern "^list@lists\\.example" does not end with $'),
    (5, 'the unescaped "." in "office.example" matches any character, so it also allows "officeXexample"'),
    (6, 'pattern ".*" matches the empty text'),
    (7, 'pattern "(" does not compile ('),
    (8, 'unknown key "FROM"'),
    (9, 'needs "=" followed by a value'),
    (10, "one of them is empty"),
    (11, "one of them is empty"),
    (12, 'must start with "[" in the first column'),
    (13, 'has a blank after it'),
    (14, '"[]" is not a section header'),
    (15, 'does not end with "]"'),
    (16, 'a comment must start with "#" in the first column'),
    (18, 'section "empty section" has no rule that counts'),
    (19, 'section name "(" does not compile ('),
    (21, 'section name "^Boss <boss@office.example>$": the unescaped "." in "office.example"'),
    (23, 'has a carriage return after it'),
]

# Lint of classes.conf: classes that also match bytes of Japanese characters.
CLASS_HINT = '" also matches bytes of Japanese (Shift_JIS) characters, so Japanese text can match where ASCII was meant;'
LINT_CLASSES_EXPECTED = [
    (2, 'pattern "^\\w+@office\\.example$": "\\w' + CLASS_HINT + ' for ASCII only write [0-9A-Z_a-z]'),
    (3, 'pattern "^[[:alpha:]_.]+@office\\.example$": "[:alpha:]' + CLASS_HINT + ' for ASCII only write [A-Za-z]'),
    (5, 'section name "^[\\w.]{1,64} <boss@office\\.example>$": "\\w' + CLASS_HINT),
]

# Lint of lint_reach.conf: patterns and section names that let through more
# than they name, each message whole, with the text it lets through; the
# anchored lines between them give nothing.
LINT_REACH_EXPECTED = [
    (2, 'pattern "^bob@example\\.com$|^alice@example\\.com$|" has an empty alternative (nothing before or after a'
        ' "|"), which is found in every entry: it allows "evil@attacker.net" too; remove the stray "|"'),
    (3, 'pattern "^bob@example\\.com$|^alice@example\\.com": its alternative "^alice@example\\.com" does not end'
        ' with $: it allows any entry that merely begins with a match, such as "alice@example.com.attacker.net"'),
    (4, 'pattern "(^[^@\\s]+@example\\.com$)*" matches the empty text, which is found in every entry: it allows'
        ' "evil@attacker.net" too'),
    (5, 'pattern "^[^@\\s]+@[^@\\s]+$" allows "evil@attacker.net", an address of a domain that it does not name'),
    (7, 'section name "taro@example\\.com" neither starts with ^ nor ends with $: it selects any sender text that'
        ' merely contains a match, such as "taro@example.com <evil@attacker.net>"; write ^...$ to demand the whole'
        ' sender text'),
    (9, 'section name "(^|[<\\s"])taro@example\\.com>?$" does not start with ^: it selects any sender text that'
        ' merely ends with a match, such as "evil taro@example.com", which a long display name cut short by the'
        ' plug-in can leave'),
    (11, 'section name "^.*<taro@example\\.com>$" also selects a sender text of 539 bytes'
         ' ("xxxxxxxxxxxxxxxx...xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx<taro@example.com>"), longer than any sender line:'
         ' where the plug-in cuts a long window text short, a display name cut there can read like that; bound the'
         ' free part (for example {1,64} in place of * or +) or write the name out'),
]

# Lint of lint_gives_up.conf: searches the pattern library gives up on, each
# with the entry the tool confirmed; the tight rules between them give nothing.
LINT_GIVES_UP_EXPECTED = [
    (3, 'pattern "^([a-z0-9]+[._-]?)+@example\\.com$": the pattern library gives up on the search in the entry'
        ' "aaaaaaaaaaaaaaaa!" (17 bytes: "a" 16 times, then "!"), and the send is refused even where a rule below'
        ' allows the entry; the repeat "([a-z0-9]+[._-]?)+" holds a repeat of its own, so the search tries every'
        ' way to split a text between them; write one repeat instead, such as "[a-z0-9._-]+" (check that it'
        ' allows what you mean)'),
    (7, 'pattern "^[a-z]*[a-z]*[a-z]*@office\\.example$": the pattern library gives up on the search in the entry "'
        + "a" * 111 + '0" (112 bytes: "a" 111 times, then "0"), and the send is refused even where a rule below'
        ' allows the entry; the repeats "[a-z]*" and "[a-z]*" can both take the same text'),
]

# --explain on basic.conf: arguments, exit status, the lines after the verdict.
SECTION4 = 'section "^Boss <boss@office\\.example>$" (line 4)'
EXPLAIN_CASES = [
    ("allowed by default and by a section, per entry",
     ["--from", BOSS, "--to", "ann@office.example\nbob@partner.example", "--cc", "list@lists.example",
      "--bcc", "archive@backup.example"], 0,
     ['to "ann@office.example": allowed by the default rules: ALL pattern "^[a-z]+@office\\.example$" (line 2)',
      'to "bob@partner.example": allowed by ' + SECTION4 + ': TO pattern "^[a-z]+@partner\\.example$" (line 5)',
      'cc "list@lists.example": allowed by the default rules: CC pattern "^list@lists\\.example$" (line 3)',
      'bcc "archive@backup.example": allowed by ' + SECTION4 + ': BCC pattern "^archive@backup\\.example$" (line 6)']),
    ("refused: a partial section and an entry nothing allows",
     ["--from", BOSS, "--to", "bob@partner.example\nzed@evil.example"], 2,
     ['to "bob@partner.example": allowed by ' + SECTION4 + ': TO pattern "^[a-z]+@partner\\.example$" (line 5),'
      ' but that section does not allow every entry',
      'to "zed@evil.example": not allowed by any rule']),
    ("no section found for the sender",
     ["--from", "Nobody <n@x.example>", "--cc", "zed@evil.example"], 2,
     ['cc "zed@evil.example": not allowed by any rule (no section\'s sender pattern is found in the sender text)']),
    ("allowed through the second section",
     ["--from", CHIEF, "--to", "cust@customer.example", "--cc", "ann@office.example"], 0,
     ['to "cust@customer.example": allowed by section "^(Boss|Chief) <boss@office\\.example>$" (line 7):'
      ' TO pattern "^[a-z]+@customer\\.example$" (line 8)',
      'cc "ann@office.example": allowed by the default rules: ALL pattern "^[a-z]+@office\\.example$" (line 2)']),
    ("entries shown with a carriage return escaped",
     ["--from", CHIEF, "--to", "cust@customer.example\rx"], 2,
     ['to "cust@customer.example\\rx": not allowed by any rule']),
]


class Runner:
    def __init__(self, command):
        # The cases run inside the data folder: make relative program paths absolute.
        self.command = [str(Path(a).resolve()) if Path(a).is_file() else a for a in command]
        # The .exe under Wine: the last word is the program, the ones before it the loader.
        self.windows = self.command[-1].lower().endswith(".exe")
        self.failures = 0
        self.passes = 0

    def run_typed(self, args, typing):
        """Runs the tool with arguments typed in `typing` ("utf-8" or "cp932")."""
        if typing == "utf-8":
            return self.run(args)
        if not self.windows:
            return self.run([a.encode("cp932") for a in args], locale="ja_JP.SJIS")
        # A batch file saved in Shift_JIS: cmd.exe reads it in code page 932.
        exe = "Z:" + self.command[-1].replace("/", "\\")
        line = " ".join(f'"{a}"' for a in [exe] + args)
        with tempfile.TemporaryDirectory(dir=DATA) as folder:
            batch = Path(folder) / "typed.bat"
            batch.write_bytes(f"@{line}\r\n@exit /b %ERRORLEVEL%\r\n".encode("cp932"))
            saved = self.command
            self.command = saved[:-1] + ["cmd", "/c", f"{Path(folder).name}\\typed.bat"]
            try:
                return self.run([])
            finally:
                self.command = saved

    def run(self, args, locale=None):
        # Files, not pipes: Wine's helper processes may outlive the tool and
        # would keep a pipe open.
        env = dict(os.environ, LC_ALL=locale) if locale else None
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            done = subprocess.run(self.command + args, cwd=DATA, stdin=subprocess.DEVNULL,
                                  stdout=out, stderr=err, timeout=120, env=env)
            out.seek(0)
            err.seek(0)
            stdout, stderr = out.read(), err.read()
        # Only the tool's own lines count; Wine may add lines of its own.
        own = [l for l in stderr.splitlines() if l.startswith(b"quorvex-check:")]
        return done.returncode, stdout, own

    def verdict(self, name, problems):
        if problems:
            self.failures += 1
            print(f"FAIL {name}")
            for p in problems:
                print(f"    {p}")
        else:
            self.passes += 1
            print(f"PASS {name}")


def expect_stderr(own, pattern):
    if pattern is None:
        return [f"stderr: got {own!r}, want nothing"] if own else []
    if len(own) != 1 or not re.search(pattern, own[0]):
        return [f"stderr: got {own!r}, want one line matching {pattern!r}"]
    return []


def main():
    runner = Runner(sys.argv[1:])

    for name, args, want_rc, want_out, want_err in CHECK_CASES:
        rc, out, err = runner.run(args)
        problems = []
        if rc != want_rc:
            problems.append(f"exit: got {rc}, want {want_rc}")
        if out != want_out:
            problems.append(f"stdout: got {out!r}, want {want_out!r}")
        problems += expect_stderr(err, want_err)
        runner.verdict("check: " + name, problems)

    # --explain never changes the verdict, and its replay of the two passes
    # agrees with the check (the tool says so on stderr when it does not).
    for name, args, want_rc, want_out, want_err in CHECK_CASES:
        if "--explain" in args:
            continue
        rc, out, err = runner.run(args + ["--explain"])
        problems = []
        if rc != want_rc:
            problems.append(f"exit: got {rc}, want {want_rc}")
        if not out.startswith(want_out):
            problems.append(f"stdout: got {out!r}, want it to start with {want_out!r}")
        problems += expect_stderr(err, want_err)
        runner.verdict("check with --explain: " + name, problems)

    for name, typing, args, want_rc, want_out, want_err in TYPED_CASES:
        rc, out, err = runner.run_typed(args, typing)
        problems = [] if rc == want_rc else [f"exit: got {rc}, want {want_rc}"]
        if out != want_out:
            problems.append(f"stdout: got {out!r}, want {want_out!r}")
        runner.verdict(f"typed text ({typing}): {name}", problems + expect_stderr(err, want_err))

    for name, args, native, windows in EXACT_CASES:
        rc, out, err = runner.run(args)
        want_rc, want_out = windows if runner.windows else native
        problems = [] if (rc, out) == (want_rc, want_out) else [f"got exit {rc} and {out!r}, want {want_rc} and {want_out!r}"]
        runner.verdict("typed text: --exact keeps the command line's bytes: " + name, problems + expect_stderr(err, None))

    for name, args, want_rc, want_out, want_err in POLICY_CASES:
        rc, out, err = runner.run(args)
        problems = [] if rc == want_rc else [f"exit: got {rc}, want {want_rc}"]
        if out != want_out:
            problems.append(f"stdout: got {out!r}, want {want_out!r}")
        runner.verdict("policy: " + name, problems + expect_stderr(err, want_err))

    with tempfile.TemporaryDirectory(dir=DATA) as folder:
        for name, line, phrase in BAD_POLICY_LINES:
            path = Path(folder) / "bad.txt"
            path.write_bytes(b"# a test file with a bad second case\n" + GOOD_LINE + line)
            relative = f"{Path(folder).name}/bad.txt"
            rc, out, err = runner.run(["--config", "basic.conf", "--test", relative])
            problems = [] if (rc, out) == (1, b"") else [f"got exit {rc} and {out!r}, want 1 and nothing"]
            if len(err) != 1 or not err[0].startswith(b"quorvex-check: " + relative.encode() + b":3: ") \
                    or phrase not in err[0]:
                problems.append(f"stderr: got {err!r}, want one line naming {relative}:3 with {phrase!r}")
            runner.verdict("policy: bad line: " + name, problems)

    for name, args, want_err in USAGE_CASES:
        rc, out, err = runner.run(args)
        problems = [] if rc == 1 else [f"exit: got {rc}, want 1"]
        if out:
            problems.append(f"stdout: got {out!r}, want nothing")
        problems += expect_stderr(err, want_err)
        runner.verdict("usage: " + name, problems)

    rc, out, err = runner.run(["--help"])
    problems = [] if rc == 0 else [f"exit: got {rc}, want 0"]
    for needed in [b"Usage:", b"--config PATH", b"--lint", b"--explain", b"--to-file", b"--encoding",
                   b"quorvex-check --config Quorvex.conf --lint"]:
        if needed not in out:
            problems.append(f"--help lacks {needed!r}")
    runner.verdict("usage: --help explains with an example", problems + expect_stderr(err, None))

    # Lint: compiler-style findings, exact order, nothing extra.
    for conf, expected, name in [("lint.conf", LINT_EXPECTED, "every skipped or risky line, in line order"),
                                 ("classes.conf", LINT_CLASSES_EXPECTED, "classes that reach beyond ASCII"),
                                 ("lint_gives_up.conf", LINT_GIVES_UP_EXPECTED, "searches the library gives up on")]:
        rc, out, err = runner.run(["--config", conf, "--lint"])
        problems = [] if rc == 3 else [f"exit: got {rc}, want 3"]
        lines = out.decode("utf-8", "replace").split("\n")
        if lines[-1] != "":
            problems.append("output does not end with a line feed")
        lines = lines[:-1]
        if len(lines) != len(expected):
            problems.append(f"got {len(lines)} findings, want {len(expected)}: {lines!r}")
        for got, (line, phrase) in zip(lines, expected):
            prefix = f"{conf}:{line}: "
            if not got.startswith(prefix) or phrase not in got:
                problems.append(f"got {got!r}, want {prefix!r} with {phrase!r}")
        runner.verdict(f"lint: {name}", problems + expect_stderr(err, None))

    rc, out, err = runner.run(["--config", "lint_reach.conf", "--lint"])
    want = "".join(f"lint_reach.conf:{line}: {text}\n" for line, text in LINT_REACH_EXPECTED).encode()
    problems = [] if (rc, out) == (3, want) else [f"got exit {rc} and {out!r}, want 3 and {want!r}"]
    runner.verdict("lint: what over-wide patterns and section names let through", problems + expect_stderr(err, None))

    # The entry the lint shows is one the send check refuses, though the rule
    # below the one that gives up allows it.
    rc, out, err = runner.run(["--config", "lint_gives_up.conf", "--lint"])
    shown = re.search(rb'the entry "([^"]*)"', out)
    entry = shown.group(1).decode() if shown else "(no entry shown)"
    rc, out, err = runner.run(["--config", "lint_gives_up.conf", "--to", entry])
    problems = [] if rc == 2 else [f"exit for {entry!r}: got {rc}, want 2"]
    runner.verdict("lint: the entry shown for a search that gives up is refused",
                   problems + expect_stderr(err, rb"lint_gives_up\.conf:3: .*gave up on the search"))

    rc, out, err = runner.run(["--config", "bom.conf", "--lint"])
    want = b"bom.conf:1: the file starts with a UTF-8 byte-order mark"
    problems = [] if rc == 3 else [f"exit: got {rc}, want 3"]
    if not out.startswith(want) or out.count(b"\n") != 1:
        problems.append(f"got {out!r}, want one finding starting {want!r}")
    runner.verdict("lint: a byte-order mark hides the first header", problems + expect_stderr(err, None))

    rc, out, err = runner.run(["--config", "ctrlz.conf", "--lint"])
    want = b"ctrlz.conf:3: a Ctrl-Z byte (0x1A) ends the file for the plug-in: nothing after it is read\n"
    problems = [] if (rc, out) == (3, want) else [f"got exit {rc} and {out!r}, want 3 and {want!r}"]
    runner.verdict("lint: text after a Ctrl-Z byte is lost", problems + expect_stderr(err, None))

    for conf in ["basic.conf", "sjis.conf", "single_line.conf", "ctrlz_end.conf", SAMPLE]:
        rc, out, err = runner.run(["--config", conf, "--lint"])
        problems = [] if (rc, out) == (0, b"") else [f"got exit {rc} and {out!r}, want 0 and nothing"]
        runner.verdict(f"lint: {conf} is clean", problems + expect_stderr(err, None))

    sjis_char = "表"
    for encoding, tool_encoding in [("utf-8", "utf-8"), ("cp932", "cp932")]:
        rc, out, err = runner.run(["--config", "lint_sjis.conf", "--lint", "--encoding", tool_encoding])
        problems = [] if rc == 3 else [f"exit: got {rc}, want 3"]
        want_quoted = ('pattern "^' + sjis_char + '@office\\.example$"').encode(encoding)
        lines = out.split(b"\n")
        if len(lines) != 2 or lines[1] != b"":
            problems.append(f"got {out!r}, want exactly one finding")
        elif not (lines[0].startswith(b"lint_sjis.conf:2: ") and want_quoted in lines[0]
                  and b"\\x95\\x5C" in lines[0] and sjis_char.encode(encoding) + b'" ends in' in lines[0]):
            problems.append(f"got {lines[0]!r}, want line 2, the pattern {want_quoted!r} and the advice \\x95\\x5C")
        runner.verdict(f"lint: Shift_JIS advice in {encoding}", problems + expect_stderr(err, None))

    for name, args, want_rc, want_lines in EXPLAIN_CASES:
        rc, out, err = runner.run(["--config", "basic.conf", "--explain"] + args)
        problems = [] if rc == want_rc else [f"exit: got {rc}, want {want_rc}"]
        text = out.decode("utf-8", "replace")
        verdict_end = text.index("\n") + 1 if rc == 0 else len(refused(GENERIC).decode()) if GENERIC in text else \
            text.index(ADVICE) + len(ADVICE) + 1 if ADVICE in text else 0
        got_lines = text[verdict_end:].split("\n")
        if got_lines[-1] != "":
            problems.append("explanation does not end with a line feed")
        if got_lines[:-1] != want_lines:
            problems.append(f"got {got_lines[:-1]!r}, want {want_lines!r}")
        runner.verdict("explain: " + name, problems + expect_stderr(err, None))

    print(f"{runner.passes} passed, {runner.failures} failed")
    return 1 if runner.failures else 0


if __name__ == "__main__":
    sys.exit(main())
