"""Contract tests of quorvex-check, one table row per case.

Each case runs the tool (the command given on the command line, so the same
table checks the native binary and the .exe under Wine) in tests/tool/data
and compares the exit status, the exact bytes of standard output, and what
standard error says.
"""
import json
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
# The pattern library's words when it gives up on a search.
COMPLEXITY = ("The complexity of matching the regular expression exceeded predefined bounds.  Try refactoring the"
              " regular expression to make each choice made by the state machine unambiguous.  This exception is"
              " thrown to prevent \"eternal\" matches that take an indefinite period time to locate.")
# 山田 太郎 saved as UTF-8 and read as Shift_JIS, as a message quotes it: a
# byte that forms no character is \xHH.
UTF8_READ_AS_SJIS = "螻ｱ逕ｰ 螟ｪ驛\\x8E"
BOSS = "Boss <boss@office.example>"
CHIEF = "Chief <boss@office.example>"

# --version: the project's one version and the date that the pinned Public
# Suffix List's README records, both read from where they are written.
ROOT = DATA.parent.parent.parent
PROJECT_VERSION = re.search(r"^project\(Quorvex VERSION (\S+)", (ROOT / "CMakeLists.txt").read_text(), re.M)[1]
SUFFIX_LIST_DATE = re.search(r"^- Date: (\d{4}-\d{2}-\d{2})$",
                             (ROOT / "third_party" / "publicsuffix" / "README.md").read_text(), re.M)[1]
VERSION_LINE = f"quorvex-check {PROJECT_VERSION} (Public Suffix List of {SUFFIX_LIST_DATE})\n".encode()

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
    ("a search the engine gives up on counts as not found: refused with the general text",
     ["--config", "complexity.conf", "--to", "x" * 40], 2, refused(GENERIC), rb"(?i)gave up.*complex.*not found"),
    ("the same with --explain: the entry, and the rule that gave up",
     ["--config", "complexity.conf", "--to", "x" * 40, "--explain"], 2,
     refused(GENERIC) + ('to "' + "x" * 40 + '": not allowed by any rule (the configuration has no sender sections)\n'
                         'to "' + "x" * 40 + '": the pattern library gave up on TO pattern "(x+x+)+y" (line 2) of the'
                         ' default rules (' + COMPLEXITY + '); it counts as not found\n').encode(),
     rb"(?i)gave up.*complex.*not found"),
    ("the search that gave up is named by its file line, pattern and entry",
     ["--config", "complexity.conf", "--to", "x" * 40], 2, refused(GENERIC),
     rb'^quorvex-check: complexity\.conf:2: pattern "\(x\+x\+\)\+y": the pattern library gave up on the search'
     rb' \(.*complex.*\) in the entry "x{40}"; it counts as not found$'),
    ("a rule of a section that gives up is named",
     ["--config", "gives_up.conf", "--from", "boss@office.example", "--cc", "x" * 40], 2, refused(GENERIC),
     rb'gives_up\.conf:8: pattern "\(x\+x\+\)\+y": the pattern library gave up on the search \(.*complex'),
    ("a sender pattern that gives up is named as a section name",
     ["--config", "gives_up.conf", "--from", "a" * 40 + "!", "--to", "x@y.example"], 2, refused(GENERIC),
     rb'gives_up\.conf:4: section name "\^\(a\+\)\+\$": the pattern library gave up on the search \(.*complex'
     rb'.*so the section is not selected'),
    ("a repeated --to and --cc add entries, all of which are checked",
     ["--config", "basic.conf", "--from", BOSS, "--to", "ann@office.example", "--to", "bob@partner.example",
      "--cc", "list@lists.example", "--cc", "ann@office.example"], 0, ALLOWED, None),
    ("the entry of a repeated --to is listed when refused",
     ["--config", "basic.conf", "--from", CHIEF, "--to", "ann@office.example", "--to", "zed@evil.example"],
     2, refused(listing("zed@evil.example")), None),
    ("-- as the value of --to is that text",
     ["--config", "basic.conf", "--from", CHIEF, "--to", "--"], 2, refused(listing("--")), None),
    # A search that gives up blocks only what nothing else allows.
    ("a search gives up, a later rule allows: allowed",
     ["--config", "gives_up_later.conf", "--to", "a" * 40 + "@other.co.jp"], 0, ALLOWED,
     rb'gives_up_later\.conf:3: pattern .*gave up on the search .* in the entry "a{40}@other\.co\.jp"; it counts as not'
     rb' found$'),
    ("a search gives up and nothing else allows: refused with the general text, not the section's listing",
     ["--config", "gives_up_later.conf", "--from", "boss@office.example", "--to", "a" * 40 + "@evil.example"], 2,
     refused(GENERIC), rb'gives_up_later\.conf:3: pattern .*gave up'),
    ("a sender pattern gives up: its section is not selected, a later one is and allows",
     ["--config", "gives_up_later.conf", "--from", "a" * 40 + "!", "--to", "b@partner.example", "--explain"], 0,
     ALLOWED + ('to "b@partner.example": allowed by section "^a" (line 9): TO pattern "^b@partner\\.example$"'
                ' (line 10)\nsender "' + "a" * 40 + '!": selects section "^a" (line 9)\n'
                'sender "' + "a" * 40 + '!": the pattern library gave up on the sender pattern of section'
                ' "^(a+)+$" (line 7) (' + COMPLEXITY + '); it counts as not found, so the section is not selected\n'
                ).encode(),
     rb'gives_up_later\.conf:7: section name "\^\(a\+\)\+\$": .*so the section is not selected$'),
    # The section is written with the display name, but in a file saved as
    # UTF-8: that is named, not the display name.
    ("--explain: a section that misses the display name because the file is UTF-8 says so",
     ["--config", "utf8.conf", "--from", "山田 太郎 <taro@example.com>", "--to", "a@partner.example.net", "--explain"],
     2, refused(GENERIC) + ('to "a@partner.example.net": not allowed by any rule (no section\'s sender pattern is found'
                            ' in the sender text)\n'
                            'sender "山田 太郎 <taro@example.com>": selects no section; section'
                            ' "^(taro@example\\.com|"?' + UTF8_READ_AS_SJIS + '"? <taro@example\\.com>)$" (line 3) would'
                            ' select the bare address "taro@example.com", but not the sender text with its display'
                            ' name: the configuration file is saved as UTF-8, so to the plug-in the pattern\'s Japanese'
                            ' text is other characters; save it in Shift_JIS ("ANSI" in Notepad), or write a Shift_JIS'
                            ' copy with quorvex-check --config FILE --write-sjis NEW.conf\n').encode(), None),
    ("--version prints the version and the list's date, and needs no configuration", ["--version"], 0,
     VERSION_LINE, None),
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

# Japanese file names in messages: name, arguments ({dir} is a scratch folder
# holding JAPANESE_NAMED_FILES), exit status, the encoding of stdout, the
# starts of lines stdout must hold, and the text of the one stderr line
# (None: nothing).
JAPANESE_NAMED_FILES = {
    "設定.conf": b"TO=^[a-z]+@partner\\.example$\nCC=ann@office\\.example\n",
    "試験.txt": b"allowed | | bob@partner.example\nallowed | | zed@evil.example\n",
}
SETTEI_LINT = ('{dir}設定.conf:2: pattern "ann@office\\.example" allows "ann@office.examplea", mail to a domain that it'
               ' does not name (it names office.example and their subdomains) [other-domain]')
JAPANESE_NAME_CASES = [
    ("the lint's FILE:LINE: prefix", ["--config", "{dir}設定.conf", "--lint"], 3, "utf-8", [SETTEI_LINT], None),
    ("the lint's prefix in code page 932 output", ["--config", "{dir}設定.conf", "--lint", "--encoding", "cp932"], 3, "cp932",
     [SETTEI_LINT], None),
    ("the lint's JSON names the file in UTF-8", ["--config", "{dir}設定.conf", "--lint", "--format", "json"], 3, "utf-8",
     ['{"file":"{dir}設定.conf","line":2,"kind":"other-domain","message":"pattern \\"ann@office\\\\.example\\" allows'
      ' \\"ann@office.examplea\\", mail to a domain that it does not name (it names office.example and their'
      ' subdomains)","example":"ann@office.examplea"}'], None),
    ("a --test case and its summary", ["--config", "{dir}設定.conf", "--test", "{dir}試験.txt"], 2, "utf-8",
     ["{dir}試験.txt:2: expected allowed, got refused with the general notice",
      "{dir}試験.txt: 2 cases, 1 passed, 1 failed"], None),
    ("a --test case in code page 932 output",
     ["--config", "{dir}設定.conf", "--test", "{dir}試験.txt", "--encoding", "cp932"], 2, "cp932",
     ["{dir}試験.txt:2: expected allowed, got refused with the general notice",
      "{dir}試験.txt: 2 cases, 1 passed, 1 failed"], None),
    ("compare names both configurations, and that they are one file",
     ["--config", "{dir}設定.conf", "--compare", "{dir}設定.conf", "--to", "bob@partner.example"], 0, "utf-8",
     ["{dir}設定.conf -> {dir}設定.conf: 1 send, 0 changed"],
     'quorvex-check: --compare "{dir}設定.conf" and --config "{dir}設定.conf" are the same file, so nothing can'
     ' change; give a copy of the file from before the edit as --compare'),
    ("an unreadable configuration", ["--config", "{dir}無い.conf", "--to", "x@y.example"], 1, "utf-8", [],
     'cannot read configuration file "{dir}無い.conf"'),
    ("an unreadable field file", ["--config", "{dir}設定.conf", "--cc-file", "{dir}宛先.txt"], 1, "utf-8", [],
     'cannot read --cc-file "{dir}宛先.txt"'),
]

# What --compare says beyond the listed sends, for the edits the rows below use.
# basic_edit.conf moves the second section up a line: the same sections
# choose the sender, so the old file's are not named.
BASIC_EDIT_BEYOND = (
    b"beyond these sends: 2 changes (0 newly allowed, 1 newly refused, 1 notice changed), each confirmed by the check;"
    b" the first: newly"
    b" refused: bcc \"archive@backup.example\" from senders of sections \"^Boss <boss@office\\.example>$\" (line 4),"
    b" \"^(Boss|Chief) <boss@office\\.example>$\" (line 6), e.g. \"Boss <boss@office.example>\"\n")
PARTNER_DELETED_BEYOND = (
    b"beyond these sends: 2 changes (0 newly allowed, 1 newly refused, 1 notice changed), each confirmed by the check;"
    b" the first: newly"
    b" refused: to \"a@partner.example\" from senders that select no section, e.g. \"Boss <boss@office.example>\""
    b" (in partner.conf: section \"^Boss <boss@office\\.example>$\" (line 3))\n"
    b"new lint finding: partner_deleted.conf:3: section \"^Boss <boss@office\\.example>$\" has no rule that counts,"
    b" so it has no effect [skipped-line]\n")
GIVES_UP_NOT_PROVEN = (
    b"not proven: gives_up.conf:4: section name \"^(a+)+$\": the pattern library gives up its search on some texts"
    b" (such as one of 17 bytes) and counts the pattern as not found there\n"
    b"not proven: gives_up.conf:8: pattern \"(x+x+)+y\": the pattern library gives up its search on some texts"
    b" (such as one of 16 bytes) and counts the pattern as not found there\n")
GIVES_UP_NEW_FINDINGS = (
    b"new lint finding: gives_up.conf:4: section name \"^(a+)+$\" selects the sender text \"a\", which holds no"
    b" address (it names none) [other-sender]\n"
    b"new lint finding: gives_up.conf:4: section name \"^(a+)+$\": the pattern library gives up on the search in the"
    b" sender text \"aaaaaaaaaaaaaaaab\" (17 bytes: \"a\" 16 times, then \"b\"), so the section is never selected for"
    b" such a sender; the repeat \"(a+)+\" holds a repeat of its own, so the search tries every way to split a text"
    b" between them; write one repeat instead, such as \"a+\" (check that it allows what you mean) [gives-up]\n"
    b"new lint finding: gives_up.conf:5: pattern \".*\" names no domain and allows mail to any, for example the entry"
    b" \"a@a\" [any-domain]\n"
    b"new lint finding: gives_up.conf:8: pattern \"(x+x+)+y\": the pattern library gives up on the search in the entry"
    b" \"xxxxxxxxxxxxxxxa\" (16 bytes: \"x\", then \"xx\" 7 times, then \"a\"), so this rule never allows such an"
    b" entry, and a send that no other rule allows is refused with the general notice; the repeat \"(x+x+)+\" holds"
    b" a repeat of its own, so the search tries every way to split a text between them; write one repeat instead,"
    b" such as \"x+\" (check that it allows what you mean) [gives-up]\n"
    b"new lint finding: gives_up.conf:8: pattern \"(x+x+)+y\" names no domain and allows mail to any, for example the"
    b" entry \"a@xxy\" [any-domain]\n")
TARO_SECTION = ('"^(taro@example\\.com|\"?山田 太郎\"? <taro@example\\.com>)$" (line 72), e.g. "taro@example.com"')

# --compare without a send: the two files over every send. Name, arguments,
# exit status, exact stdout, stderr pattern.
COMPARE_CASES = [
    ("compare over every send: a partner line widened to its bare domain lets a look-alike through",
     ["--config", "sample_widened.conf", "--compare", SAMPLE], 2,
     ('newly allowed: to "partner.example.net@a" from senders of section ' + TARO_SECTION + "\n"
      + SAMPLE + " -> sample_widened.conf: 1 change (1 newly allowed, 0 newly refused), each confirmed by the check\n"
      'new lint finding: sample_widened.conf:73: pattern "partner\\.example\\.net" allows "partner.example.net@a", mail'
      ' to a domain that it does not name (it names example.net and their subdomains) [other-domain]\n').encode(), None),
    ("compare over every send: the same with the office's test file, which misses it",
     ["--config", "sample_widened.conf", "--compare", SAMPLE, "--test", "../../../examples/Quorvex-tests.txt"], 2,
     re.compile(rb"([^\n]*Quorvex-tests\.txt:\d+: [^\n]*\n){13}[^\n]*: 13 sends, 0 changed\nbeyond these sends: 1 change"
                rb" \(1 newly allowed, 0 newly refused\), each confirmed by the check; the first: newly allowed: to"
                rb' "partner\.example\.net@a" from senders of section [^\n]*\nnew lint finding: [^\n]*\n'), None),
    ("compare over every send: a partner line narrowed",
     ["--config", "sample_narrowed.conf", "--compare", SAMPLE], 2,
     ('newly refused: to "0@partner.example.net" from senders of section ' + TARO_SECTION + "\n"
      + SAMPLE + " -> sample_narrowed.conf: 1 change (0 newly allowed, 1 newly refused), each confirmed by the"
      " check\n").encode(), None),
    ("compare over every send: a comment, a rule written twice and a class for a letter change nothing",
     ["--config", "sample_reworded.conf", "--compare", SAMPLE], 0,
     (SAMPLE + " -> sample_reworded.conf: no send changes its verdict or its notice (proven)\n").encode(), None),
    ("compare over every send: two sections of one sender merged, a mixed send newly allowed",
     ["--config", "merged_sections.conf", "--compare", "two_sections.conf"], 2,
     b'newly allowed: to "a@partner.example" with to "a@customer.example" in one send (each alone was allowed'
     b' before) from senders of section "^Boss <boss@office\\.example>$" (line 3), e.g. "Boss <boss@office.example>"'
     b' (in two_sections.conf: sections "^Boss <boss@office\\.example>$" (line 3), "^Boss <boss@office\\.example>$"'
     b' (line 5))\n'
     b'notice changed: to "a@a" from senders of section "^Boss <boss@office\\.example>$" (line 3), e.g.'
     b' "Boss <boss@office.example>" (in two_sections.conf: sections "^Boss <boss@office\\.example>$" (line 3),'
     b' "^Boss <boss@office\\.example>$" (line 5)): refused under both files, listing "a@a", "a@a" in'
     b' two_sections.conf and listing "a@a" now\n'
     b"two_sections.conf -> merged_sections.conf: 2 changes (1 newly allowed, 0 newly refused, 1 notice changed), each"
     b" confirmed by the check\n", None),
    ("compare over every send: a back-reference the analysis cannot follow is named, not proven",
     ["--config", "backref.conf", "--compare", "basic.conf"], 4,
     b'not proven: backref.conf:5: pattern "^([a-z]+)\\1@office\\.example$": a back-reference (\\1) matches what a'
     b" group matched, which no finite automaton follows\n"
     b"basic.conf -> backref.conf: not proven: no change found among the example sends tried\n"
     b'new lint finding: backref.conf:5: pattern "^([a-z]+)\\1@office\\.example$" was not analysed for where its'
     b" mail can go: a back-reference (\\1) matches what a group matched, which no finite automaton follows"
     b" [not-analysed]\n", None),
    ("compare over every send: after the listed sends, not proven beyond them",
     ["--config", "backref.conf", "--compare", "basic.conf", "--to", "ann@office.example"], 4,
     b"the send: allowed -> allowed\nbasic.conf -> backref.conf: 1 send, 0 changed\n"
     b'not proven: backref.conf:5: pattern "^([a-z]+)\\1@office\\.example$": a back-reference (\\1) matches what a'
     b" group matched, which no finite automaton follows\n"
     b"beyond these sends: not proven: no change found among the example sends tried\n"
     b'new lint finding: backref.conf:5: pattern "^([a-z]+)\\1@office\\.example$" was not analysed for where its'
     b" mail can go: a back-reference (\\1) matches what a group matched, which no finite automaton follows"
     b" [not-analysed]\n", None),
    # A field of line feeds alone passes an ALL rule, not the field's own.
    ("compare over every send: a rule moved from ALL to each field's own list refuses fields of line feeds alone",
     ["--config", "field_rules.conf", "--compare", "all_rule.conf"], 2,
     b'newly refused: to of only line feeds (no entry) from senders that select no section, e.g. "a@a"\n'
     b'newly refused: cc of only line feeds (no entry) from senders that select no section, e.g. "a@a"\n'
     b'newly refused: bcc of only line feeds (no entry) from senders that select no section, e.g. "a@a"\n'
     b"all_rule.conf -> field_rules.conf: 3 changes (0 newly allowed, 3 newly refused), each confirmed by the"
     b" check\n", None),
    ("compare over every send: a repeated group the library gives up on for long entries is proven for short ones",
     ["--config", "one_class.conf", "--compare", "repeated_group.conf"], 4,
     b"not proven for entries of more than 254 bytes: repeated_group.conf:2: pattern"
     b' "^([a-z0-9]|\\.)+@x\\.com$": the pattern library may give up its search on long entries (the repeat'
     b' "([a-z0-9]|\\.)+" keeps a record per round on the library\'s stack), and a search that gives up counts as'
     b" not found\n"
     b"repeated_group.conf -> one_class.conf: no send whose entries have at most 254 bytes changes its verdict or its"
     b" notice (proven); not proven for longer entries\n", None),
    ("compare over every send: a section's TO line moved to ALL, whose refusals name nobody",
     ["--config", "section_all.conf", "--compare", "section_to.conf"], 2,
     re.compile(rb'(newly allowed: [^\n]*\n){5}notice changed: to "a@a" from senders of section'
                rb' "\^Boss <boss@office\\\.example>\$" \(line 2\), e\.g\. "Boss <boss@office\.example>": refused under both'
                rb' files, listing "a@a" in section_to\.conf and the general text now\n'
                rb"section_to\.conf -> section_all\.conf: 6 changes \(5 newly allowed, 0 newly refused, 1 notice changed\),"
                rb" each confirmed by the check\n"), None),
]

# Lines over sets in a --test file: proven, refuted with a send the check
# confirms, or undecided.
SET_LINE_CASES = [
    ("lines over sets that hold, with a send", ["--config", "basic.conf", "--test", "sets_pass.txt"], 0,
     b"sets_pass.txt: 5 cases, 5 passed, 0 failed\n", None),
    ("lines over sets refuted: a one-entry send for never, a mixed send for always",
     ["--config", "basic.conf", "--test", "sets_fail.txt"], 2,
     b'sets_fail.txt:2: "never" does not hold: the send from "Boss <boss@office.example>" with to "a@partner.example"'
     b" is allowed\n"
     b'    to "a@partner.example": allowed by section "^Boss <boss@office\\.example>$" (line 4): TO pattern'
     b' "^[a-z]+@partner\\.example$" (line 5)\n'
     b'    sender "Boss <boss@office.example>": selects section "^Boss <boss@office\\.example>$" (line 4)\n'
     b'sets_fail.txt:3: "always" does not hold: the send from "Boss <boss@office.example>" with to "a@partner.example",'
     b' to "a@customer.example" is refused listing "a@customer.example", "a@partner.example"\n'
     b'    to "a@partner.example": allowed by section "^Boss <boss@office\\.example>$" (line 4): TO pattern'
     b' "^[a-z]+@partner\\.example$" (line 5), but that section does not allow every entry\n'
     b'    to "a@customer.example": allowed by section "^(Boss|Chief) <boss@office\\.example>$" (line 7): TO pattern'
     b' "^[a-z]+@customer\\.example$" (line 8), but that section does not allow every entry\n'
     b'    sender "Boss <boss@office.example>": selects section "^Boss <boss@office\\.example>$" (line 4), section'
     b' "^(Boss|Chief) <boss@office\\.example>$" (line 7)\n'
     b"sets_fail.txt: 4 cases, 2 passed, 2 failed\n", None),
    ("a line over sets whose pattern the analysis cannot follow is undecided, never passed",
     ["--config", "basic.conf", "--test", "sets_undecided.txt"], 4,
     b'sets_undecided.txt:3: "never" undecided: an entry pattern cannot be analysed exactly (a back-reference (\\1)'
     b" matches what a group matched, which no finite automaton follows)\n"
     b"sets_undecided.txt: 2 cases, 1 passed, 0 failed, 1 undecided\n", None),
    ("a section header the configuration lacks is named with the nearest one it has",
     ["--config", "basic.conf", "--test", "sets_no_section.txt"], 2,
     b'sets_no_section.txt:3: "never" names no section: the configuration has no section with the header'
     b' "[^Boss <boss@office\\.example>]"; the nearest is "[^Boss <boss@office\\.example>$]" (line 4)\n'
     b"sets_no_section.txt: 1 case, 0 passed, 1 failed\n", None),
    ("lines over sets of a configuration the analysis cannot follow are undecided",
     ["--config", "backref.conf", "--test", "sets_pass.txt"], 4,
     re.compile(rb'(sets_pass\.txt:\d: "(never|always)" undecided: line 5 of the configuration cannot be analysed'
                rb" exactly \(a back-reference [^\n]*\n){4}sets_pass\.txt: 5 cases, 1 passed, 0 failed, 4 undecided\n"),
     None),

    # An always line's send may hold a field of line feeds alone; a never
    # line whose sender pattern looks ahead is undecided, never broken by a
    # send outside it.
    ("lines over sets: a field of line feeds alone, and a sender pattern that looks ahead",
     ["--config", "field_rules.conf", "--test", "sets_fields.txt"], 2,
     b'sets_fields.txt:1: "always" does not hold: the send from "a@a" with to "bob@example.com", cc of only line'
     b" feeds (no entry) is refused with the general notice\n"
     b'    to "bob@example.com": allowed by the default rules: TO pattern "^bob@example\\.com$" (line 2)\n'
     b"    cc of only line feeds (no entry): not allowed: the default rules' CC list leaves it empty (only an ALL rule"
     b" lets a field without entries pass, and the default rules have none), which only a section that selects the"
     b" sender lets pass (the configuration has no sender sections)\n"
     b'sets_fields.txt:2: "never" undecided: the sender pattern cannot be analysed exactly (a look-ahead (?!...)'
     b" tests the text around a match, which the analysis does not follow)\n"
     b"sets_fields.txt: 2 cases, 0 passed, 1 failed, 1 undecided\n", None),
    ("lines over sets: the one sender that reaches gmail is the one the look-ahead leaves out",
     ["--config", "boss_gmail.conf", "--test", "sets_fields.txt"], 2,
     re.compile(rb'sets_fields\.txt:1: "always" does not hold: [^\n]*\n(    [^\n]*\n)+'
                rb'sets_fields\.txt:2: "never" undecided: the sender pattern cannot be analysed exactly [^\n]*\n'
                rb"sets_fields\.txt: 2 cases, 0 passed, 1 failed, 1 undecided\n"), None),
]

# Policy test files (--test): name, arguments, exit status, exact stdout, stderr pattern.
FAIL_EXPLAINED = (
    b"policy_fail.txt:3: expected allowed, got refused with the general notice\n"
    b"    to \"zed@evil.example\": not allowed by any rule (no section's sender pattern is found in the sender text)\n"
    b"    sender \"Nobody <n@x.example>\": selects no section\n"
    b"policy_fail.txt:4: expected refused listing \"other@evil.example\", got refused listing"
    b" \"zed@evil.example\", \"bob@partner.example\"\n"
    b"    to \"bob@partner.example\": allowed by section \"^Boss <boss@office\\.example>$\" (line 4): TO pattern"
    b" \"^[a-z]+@partner\\.example$\" (line 5), but that section does not allow every entry\n"
    b"    to \"zed@evil.example\": not allowed by any rule\n"
    b"    sender \"Boss <boss@office.example>\": selects section \"^Boss <boss@office\\.example>$\" (line 4),"
    b" section \"^(Boss|Chief) <boss@office\\.example>$\" (line 7)\n"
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
    ("CR-only line ends: two cases read, the second fails",
     ["--config", "basic.conf", "--test", "policy_cr.txt"], 2,
     b"policy_cr.txt:2: expected allowed, got refused with the general notice\n"
     b"    to \"zed@evil.example\": not allowed by any rule (no section's sender pattern is found in the sender text)\n"
     b'    sender "": selects no section\n'
     b"policy_cr.txt: 2 cases, 1 passed, 1 failed\n", None),
    ("the sample's test file passes against the sample", ["--config", SAMPLE, "--test", "../../../examples/Quorvex-tests.txt"],
     0, b"../../../examples/Quorvex-tests.txt: 15 cases, 15 passed, 0 failed\n", None),
    ("a case on which a search gives up names the case and the pattern",
     ["--config", "gives_up.conf", "--test", "policy_gives_up.txt"], 2,
     b"policy_gives_up.txt:3: expected allowed, got refused with the general notice\n"
     + ('    cc "' + "x" * 40 + '": not allowed by any rule\n'
        '    sender "boss@office.example": selects section "^boss@office\\.example$" (line 6)\n'
        '    cc "' + "x" * 40 + '": the pattern library gave up on'
        ' CC pattern "(x+x+)+y" (line 8) of section "^boss@office\\.example$" (line 6) (' + COMPLEXITY +
        '); it counts as not found\n').encode()
     + b"policy_gives_up.txt: 2 cases, 1 passed, 1 failed\n",
     rb'policy_gives_up\.txt:3: .*gives_up\.conf:8: pattern "\(x\+x\+\)\+y": the pattern library gave up'),
    # The files differ in much else: what lies beyond the send is told after it.
    ("compare: the search that gave up is named in the configuration that has it",
     ["--config", "gives_up.conf", "--compare", "basic.conf", "--from", "boss@office.example", "--cc", "x" * 40], 2,
     b"the send: refused with the general notice -> refused with the general notice\n"
     b"basic.conf -> gives_up.conf: 1 send, 0 changed\n" + GIVES_UP_NOT_PROVEN +
     b"beyond these sends: 17 changes (4 newly allowed, 10 newly refused, 3 notices changed), each confirmed by the"
     b" check; not proven"
     b" beyond them; the first: newly refused: bcc \"archive@backup.example\" from senders that select no section,"
     b" e.g. \"Boss <boss@office.example>\" (in basic.conf: sections \"^Boss <boss@office\\.example>$\" (line 4),"
     b" \"^(Boss|Chief) <boss@office\\.example>$\" (line 7))\n" + GIVES_UP_NEW_FINDINGS,
     rb'the send: .*gives_up\.conf:8: pattern "\(x\+x\+\)\+y": the pattern library gave up'),
    ("unreadable test file", ["--config", "basic.conf", "--test", "no-such.txt"], 1, b"", rb"--test.*no-such\.txt"),
    ("unreadable old configuration", ["--config", "basic.conf", "--compare", "gone.conf", "--to", "x"], 1, b"",
     rb"gone\.conf"),
    ("compare one send: the send is unchanged, but the edit changes another",
     ["--config", "basic_edit.conf", "--compare", "basic.conf", "--to", "ann@office.example"], 2,
     b"the send: allowed -> allowed\nbasic.conf -> basic_edit.conf: 1 send, 0 changed\n" + BASIC_EDIT_BEYOND, None),
    ("compare one send: nothing changed, and nothing can",
     ["--config", "sample_reworded.conf", "--compare", SAMPLE, "--to", "ann@example.com"], 0,
     b"the send: allowed -> allowed\n" + SAMPLE.encode() + b" -> sample_reworded.conf: 1 send, 0 changed\n"
     b"beyond these sends: no send changes its verdict or its notice (proven)\n", None),
    ("compare a test file: the changed send is marked",
     ["--config", "basic_edit.conf", "--compare", "basic.conf", "--test", "policy_pass.txt"], 2,
     b"policy_pass.txt:2: allowed -> allowed\n"
     b"policy_pass.txt:3: allowed -> refused listing \"bob@partner.example\"  CHANGED\n"
     b"policy_pass.txt:4: refused listing \"zed@evil.example\" -> refused listing \"zed@evil.example\"\n"
     b"policy_pass.txt:7: refused with the general notice -> refused with the general notice\n"
     b"basic.conf -> basic_edit.conf: 4 sends, 1 changed\n" + BASIC_EDIT_BEYOND, None),
    ("compare: a listing that turns into the general notice is a change the user sees",
     ["--config", "partner_deleted.conf", "--compare", "partner.conf", "--from", BOSS, "--to", "mallory@evil.example"],
     2, b'the send: refused listing "mallory@evil.example" -> refused with the general notice  CHANGED\n'
        b"partner.conf -> partner_deleted.conf: 1 send, 1 changed\n" + PARTNER_DELETED_BEYOND, None),
    # An allowed send shows no notice: the names a section refused on the
    # way to the section that allows are no change the user sees. A refused
    # send of the sender lists its entry once per section, which is.
    ("compare: an allowed send lists nothing, whatever a section refused before the one that allows",
     ["--config", "partner.conf", "--compare", "partner_two_sections.conf", "--from", BOSS, "--to",
      "bob@partner.example"], 2,
     b"the send: allowed -> allowed\npartner_two_sections.conf -> partner.conf: 1 send, 0 changed\n"
     b"beyond these sends: 1 change (0 newly allowed, 0 newly refused, 1 notice changed), each confirmed by the check;"
     b' the first: notice changed: to "a@a" from senders of section "^Boss <boss@office\\.example>$" (line 3), e.g.'
     b' "Boss <boss@office.example>" (in partner_two_sections.conf: sections "^Boss <boss@office\\.example>$"'
     b' (line 3), "^Boss <boss@office\\.example>$" (line 5)): refused under both files, listing "a@a", "a@a" in'
     b' partner_two_sections.conf and listing "a@a" now\n', None),
    ("compare with --explain: the explanation under each configuration",
     ["--config", "partner_deleted.conf", "--compare", "partner.conf", "--from", BOSS, "--to", "mallory@evil.example",
      "--cc", "ann@office.example", "--explain"], 2,
     b'the send: refused listing "mallory@evil.example" -> refused with the general notice  CHANGED\n'
     b'    partner.conf: to "mallory@evil.example": not allowed by any rule\n'
     b'    partner.conf: cc "ann@office.example": allowed by the default rules: ALL pattern'
     b' "^[a-z]+@office\\.example$" (line 2)\n'
     b'    partner.conf: sender "Boss <boss@office.example>": selects section "^Boss <boss@office\\.example>$" (line 3)\n'
     b'    partner_deleted.conf: to "mallory@evil.example": not allowed by any rule (the configuration has no sender'
     b' sections)\n'
     b'    partner_deleted.conf: cc "ann@office.example": allowed by the default rules: ALL pattern'
     b' "^[a-z]+@office\\.example$" (line 2)\n'
     b"partner.conf -> partner_deleted.conf: 1 send, 1 changed\n" + PARTNER_DELETED_BEYOND, None),
] + COMPARE_CASES + SET_LINE_CASES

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
    ("a raw control byte, which could hide a line end", b"allowed | | a@b\x0ballowed | | c@d\n",
     b"control byte 0x0B"),
    ("a line over sets without an entry pattern", b"never | .* | | |\n", b"names no entry pattern"),
    ("a line over sets with too few fields", b"always | .*\n", b"has 2 fields"),
    ("a line over sets with a notice column", b"never | | a | | | a\n", b"has 6 fields"),
    ("a line over sets whose pattern does not compile", b"never | | (a\n", b'pattern "(a" does not compile'),
    # Typed in Japanese input mode, or copied from a mail client's To line.
    ("full-width bars for the columns", "allowed ｜ ｜ a@b\n".encode(),
     'has 1 fields; a case is VERDICT | SENDER | TO | CC | BCC | LISTED, the last three optional; it has a full-width'
     ' "｜" (0x81 0x62) where the ASCII "|" separates columns'.encode()),
    ("a full-width bar in a line that reads otherwise", "allowed | | a@b ｜ c@d\n".encode(),
     'has a full-width "｜" (0x81 0x62) where the ASCII "|" separates columns, typed in Japanese input mode; type the'
     ' ASCII "|" instead (write \\x81\\x62 if a text must hold the full-width one)'.encode()),
    ("a full-width bar in a Shift_JIS file", "allowed ｜ | a@b\n".encode("cp932"), '"｜" (0x81 0x62)'.encode()),
    ("a full-width semicolon between entries", "allowed | | a@b；c@d\n".encode(),
     'has a full-width "；" (0x81 0x47) where the ASCII ";" separates entries'.encode()),
    # The first word read first, and columns that hold another column's text.
    ("a first word in capitals", b"Never | | @gmail\\.com$\n", b'not "Never"; did you mean "never"?'),
    ("commas for the columns", b"never , , @gmail\\.com$\n",
     b'the first column "never , , @gmail\\.com$" holds more than the word "never"; columns are separated by "|"'),
    ("a pattern's | without its backslash", b"never | | @gmail\\.com$|@yahoo\\.co\\.jp$\n",
     b'"@gmail\\.com$" is read for TO and "@yahoo\\.co\\.jp$" for CC; write "\\|" for a pattern\'s own "|"'),
    ("the sender column left out", b"refused | zed@evil.example\n",
     b'the SENDER column before it is missing: write "refused | | zed@evil.example" for an empty sender'),
    ("a comma between two addresses", b"allowed | | bob@example.com, ann@example.com\n",
     b'the entry "bob@example.com, ann@example.com" reads as two addresses joined by ","; entries are separated by'
     b' ";" (write \\x2C if an entry must hold the comma)'),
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
    ("write-sjis converts only", ["--config", "utf8.conf", "--write-sjis", "x.conf", "--lint"], rb"--write-sjis only converts"),
    ("write-sjis takes no send", ["--config", "utf8.conf", "--write-sjis", "x.conf", "--to", "a"],
     rb"--write-sjis only converts .*drop --to"),
    ("write-sjis without a file name", ["--config", "utf8.conf", "--write-sjis", ""], rb"--write-sjis needs"),
    ("overwrite without write-sjis", ["--config", "basic.conf", "--to", "a", "--overwrite"],
     rb"--overwrite goes with --write-sjis only"),
    ("a flag written =false is refused, never taken as given", ["--config", "basic.conf", "--lint=false"],
     rb"--lint takes no value"),
    ("a flag written =true is refused as well", ["--config", "basic.conf", "--to", "x", "--explain=true"],
     rb"--explain takes no value"),
    ("--version takes no value", ["--version=1"], rb"--version takes no value"),
    ("options after -- are not read as options", ["--config", "basic.conf", "--", "--to", "X"],
     rb'unknown argument "--to" after "--"'),
    ("a second word after --to is no second entry", ["--config", "basic.conf", "--to", "a@x", "b@x"],
     rb'unknown argument "b@x"'),
    ("a send has one sender", ["--config", "basic.conf", "--from", "a", "--from", "b", "--to", "x"],
     rb"--from given twice"),
    ("a field file given twice", ["--config", "basic.conf", "--to-file", "to_crlf.txt", "--to-file", "to_sjis.txt"],
     rb"--to-file given twice"),
    ("a lint format that does not exist", ["--config", "basic.conf", "--lint", "--format", "xml"],
     rb'--format must be text, json or jsonl, not "xml"'),
    ("a format without the lint", ["--config", "basic.conf", "--format", "json", "--to", "x"],
     rb"--format is for the findings of --lint"),
    ("JSON is UTF-8 only", ["--config", "basic.conf", "--lint", "--format", "json", "--encoding", "cp932"],
     rb"--format json is always UTF-8"),
]

# Forms of the shell in --help: the text, whether the native help has it, and
# whether the .exe's has it (a command prompt has no $'...' and no \
# continuation, and shows the exit status as %ERRORLEVEL%).
HELP_SHELL_FORMS = [
    (b"echo $?", True, False),
    (b"echo %ERRORLEVEL%", False, True),
    (b'.example>" \\\n', True, False),
    (b'.example>" ^\n', False, True),
    (b"$'a@x\\nb@y'", True, False),
    (b"--to a@x --to b@y", True, True),
]

# Lint of classes.conf: classes that also match bytes of Japanese characters.
CLASS_HINT = '" also matches bytes of Japanese (Shift_JIS) characters, so Japanese text can match where ASCII was meant;'
LINT_CLASSES_EXPECTED = [
    (2, 'pattern "^\\w+@office\\.example$": "\\w' + CLASS_HINT + ' for ASCII only write [0-9A-Z_a-z]', "pattern-hint"),
    (3, 'pattern "^[[:alpha:]_.]+@office\\.example$": "[:alpha:]' + CLASS_HINT + ' for ASCII only write [A-Za-z]',
     "pattern-hint"),
    (5, 'section name "^[\\w.]{1,64} <boss@office\\.example>$": "\\w' + CLASS_HINT, "pattern-hint"),
]

# The everyday mistakes on files the other tables use too (the rest are lint
# cases, tests/lint/cases), each named with its line and kind: name, file,
# exit status, and (line, phrase or phrases, kind) for every finding in order.
UTF8_ADVICE = ('"Save as" with the encoding "ANSI"', "--write-sjis")
LINT_MISTAKE_CASES = [
    ("a file saved as UTF-8 without a mark: the Japanese section name will not match", "utf8.conf", 3,
     [(3, ("the file is saved as UTF-8, but the plug-in reads Shift_JIS; the non-ASCII text on line 3 ",)
       + UTF8_ADVICE, "utf8-file")]),
    ("an empty file refuses every send", "empty.conf", 3, [(1, "refuses every send that has a recipient", "no-rules")]),
]

# Lint of lint_gives_up.conf: searches the pattern library gives up on, each
# with the entry the tool confirmed (a long one by its length and shape); the
# tight rule between them gives nothing.
LINT_GIVES_UP_EXPECTED = [
    (3, 'pattern "^([a-z0-9]+[._-]?)+@example\\.com$": the pattern library gives up on the search in the entry'
        ' "aaaaaaaaaaaaaaaa!" (17 bytes: "a" 16 times, then "!"), so this rule never allows such an entry, and a'
        ' send that no other rule allows is refused with the general notice; the repeat "([a-z0-9]+[._-]?)+" holds a'
        ' repeat of its own, so the search tries every way to split a text between them; write one repeat instead,'
        ' such as "[a-z0-9._-]+" (check that it allows what you mean)', "gives-up"),
    # How many rounds fill the stack depends on the build: the length is open.
    (6, ('pattern "^[^@\\s]+@([a-z0-9-]+\\.)*office\\.example$": the pattern library gives up on the search in an'
         ' entry of ', ' bytes that the pattern otherwise allows ("a@", then "a." ', ' times, then "office.example"),'
         ' so this rule refuses such an entry (fail closed), and a send that no other rule allows is refused with the'
         ' general notice; the repeat "([a-z0-9-]+\\.)*" keeps a record on the library\'s backtracking stack for'
         ' every round of its group, and the stack holds some tens of thousands of rounds; make the group atomic,'
         ' "(?>[a-z0-9-]+\\.)*", which keeps no record per round (check that it allows what you mean)'),
     "gives-up"),
    (7, 'pattern "^[a-z]*[a-z]*[a-z]*@office\\.example$": the pattern library gives up on the search in the entry "'
        + "a" * 111 + '0" (112 bytes: "a" 111 times, then "0"), so this rule never allows such an entry',
     "gives-up"),
]

# --explain on basic.conf: arguments, exit status, the lines after the verdict.
SECTION4 = 'section "^Boss <boss@office\\.example>$" (line 4)'
SECTION7 = 'section "^(Boss|Chief) <boss@office\\.example>$" (line 7)'
EXPLAIN_CASES = [
    ("allowed by default and by a section, per entry",
     ["--from", BOSS, "--to", "ann@office.example\nbob@partner.example", "--cc", "list@lists.example",
      "--bcc", "archive@backup.example"], 0,
     ['to "ann@office.example": allowed by the default rules: ALL pattern "^[a-z]+@office\\.example$" (line 2)',
      'to "bob@partner.example": allowed by ' + SECTION4 + ': TO pattern "^[a-z]+@partner\\.example$" (line 5)',
      'cc "list@lists.example": allowed by the default rules: CC pattern "^list@lists\\.example$" (line 3)',
      'bcc "archive@backup.example": allowed by ' + SECTION4 + ': BCC pattern "^archive@backup\\.example$" (line 6)',
      'sender "' + BOSS + '": selects ' + SECTION4]),
    ("refused: a partial section and an entry nothing allows",
     ["--from", BOSS, "--to", "bob@partner.example\nzed@evil.example"], 2,
     ['to "bob@partner.example": allowed by ' + SECTION4 + ': TO pattern "^[a-z]+@partner\\.example$" (line 5),'
      ' but that section does not allow every entry',
      'to "zed@evil.example": not allowed by any rule',
      'sender "' + BOSS + '": selects ' + SECTION4 + ', ' + SECTION7]),
    ("no section found for the sender",
     ["--from", "Nobody <n@x.example>", "--cc", "zed@evil.example"], 2,
     ['cc "zed@evil.example": not allowed by any rule (no section\'s sender pattern is found in the sender text)',
      'sender "Nobody <n@x.example>": selects no section']),
    ("allowed through the second section",
     ["--from", CHIEF, "--to", "cust@customer.example", "--cc", "ann@office.example"], 0,
     ['to "cust@customer.example": allowed by ' + SECTION7 + ': TO pattern "^[a-z]+@customer\\.example$" (line 8)',
      'cc "ann@office.example": allowed by the default rules: ALL pattern "^[a-z]+@office\\.example$" (line 2)',
      'sender "' + CHIEF + '": selects ' + SECTION7]),
    ("a -- at the end ends the options", ["--to", "ann@office.example", "--"], 0,
     ['to "ann@office.example": allowed by the default rules: ALL pattern "^[a-z]+@office\\.example$" (line 2)']),
    ("entries shown with a carriage return escaped",
     ["--from", CHIEF, "--to", "cust@customer.example\rx"], 2,
     ['to "cust@customer.example\\rx": not allowed by any rule',
      'sender "' + CHIEF + '": selects ' + SECTION7]),
    ("a sender file with CR LF: the sender shown as used, and the section it misses",
     ["--from-file", "from_crlf.txt", "--to", "bob@partner.example"], 2,
     ['to "bob@partner.example": not allowed by any rule (no section\'s sender pattern is found in the sender text)',
      'sender "' + BOSS + '\\r\\n": selects no section; ' + SECTION4 +
      ' would select it without the trailing "\\r\\n"']),
    ("a sender that misses a section only by case",
     ["--from", BOSS.lower(), "--to", "bob@partner.example"], 2,
     ['to "bob@partner.example": not allowed by any rule (no section\'s sender pattern is found in the sender text)',
      'sender "' + BOSS.lower() + '": selects no section; ' + SECTION4 +
      ' would select it ignoring case, but case matters']),
    ("a byte that is no Shift_JIS character is shown as an escape",
     ["--from", BOSS, "--to-file", "to_bad_byte.txt"], 2,
     ['to "bob\\xEFexample.com": not allowed by any rule',
      'sender "' + BOSS + '": selects ' + SECTION4 + ', ' + SECTION7]),
    ("an entry that a rule allows ignoring case",
     ["--from", BOSS, "--to", "Bob@Partner.example"], 2,
     ['to "Bob@Partner.example": not allowed by any rule; TO pattern "^[a-z]+@partner\\.example$" (line 5) of '
      + SECTION4 + ' would allow it ignoring case, but case matters',
      'sender "' + BOSS + '": selects ' + SECTION4 + ', ' + SECTION7]),
    ("an entry with a display name that a rule allows bare",
     ["--from", BOSS, "--to", "Ann <ann@office.example>"], 2,
     ['to "Ann <ann@office.example>": not allowed by any rule; ALL pattern "^[a-z]+@office\\.example$" (line 2) of'
      ' the default rules would allow the bare address "ann@office.example", but the entry carries a display name;'
      ' write the pattern for the entry with it',
      'sender "' + BOSS + '": selects ' + SECTION4 + ', ' + SECTION7]),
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

    def run_shell(self, script, folder):
        """Runs `script`, command lines that call quorvex-check, in `folder` with the
        shell of the tool's platform: bash, or cmd.exe from a batch file."""
        program = self.command[-1]
        if not self.windows:
            line = " ".join(f"'{a}'" for a in self.command)
            return self.run(["-c", script.replace("quorvex-check", line)], cwd=folder, command=["bash"])
        exe = '"Z:' + program.replace("/", "\\") + '"'
        batch = Path(folder) / "examples.bat"
        batch.write_bytes(("@echo off\r\n" + script.replace("quorvex-check", exe).replace("\n", "\r\n")).encode())
        return self.run(["/c", "examples.bat"], cwd=folder, command=self.command[:-1] + ["cmd"])

    def run(self, args, locale=None, cwd=DATA, command=None):
        # Files, not pipes: Wine's helper processes may outlive the tool and
        # would keep a pipe open.
        env = dict(os.environ, LC_ALL=locale) if locale else None
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            done = subprocess.run((command or self.command) + args, cwd=cwd, stdin=subprocess.DEVNULL,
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


def is_utf8(data):
    try:
        data.decode("utf-8")
        return True
    except UnicodeDecodeError:
        return False


def expect_stderr(own, pattern):
    if pattern is None:
        return [f"stderr: got {own!r}, want nothing"] if own else []
    if len(own) != 1 or not re.search(pattern, own[0]):
        return [f"stderr: got {own!r}, want one line matching {pattern!r}"]
    return []


def check_write_sjis(runner):
    """--write-sjis: the copy is whole and right, or nothing is written."""
    with tempfile.TemporaryDirectory(dir=DATA) as folder:
        copy = f"{Path(folder).name}/copy.conf"
        rc, out, err = runner.run(["--config", "utf8.conf", "--write-sjis", copy])
        problems = [] if (rc, out) == (0, f"wrote {copy} in Shift_JIS\n".encode()) else \
            [f"got exit {rc} and {out!r}, want 0 and the line naming {copy}"]
        want = (DATA / "utf8.conf").read_bytes().decode("utf-8").encode("cp932")
        got = (DATA / copy).read_bytes() if (DATA / copy).exists() else None
        if got != want:
            problems.append(f"copy: got {got!r}, want {want!r}")
        runner.verdict("write-sjis: a UTF-8 file becomes its Shift_JIS copy, CR LF kept", problems + expect_stderr(err, None))

        rc, out, err = runner.run(["--config", copy, "--lint"])
        problems = [] if (rc, out) == (0, b"") else [f"got exit {rc} and {out!r}, want 0 and nothing"]
        rc, out, _ = runner.run(["--config", copy, "--from", "山田 太郎 <taro@example.com>", "--to", "a@partner.example.net"])
        if (rc, out) != (0, ALLOWED):
            problems.append(f"the Japanese section of the copy: got exit {rc} and {out!r}, want 0 and allowed")
        runner.verdict("write-sjis: the copy lints clean and its Japanese section selects the sender",
                       problems + expect_stderr(err, None))

        for name, conf, phrase in [
                ("a character without a Shift_JIS form", "utf8_emoji.conf", rb"utf8_emoji\.conf: line 3: .*U\+1F600"),
                ("a file in Shift_JIS already", "lint_sjis.conf", rb"lint_sjis\.conf: line 2: .*not read as UTF-8")]:
            target = DATA / folder / "kept.conf"
            target.write_bytes(b"# the file before\n")
            rc, out, err = runner.run(["--config", conf, "--write-sjis", f"{Path(folder).name}/kept.conf"])
            problems = [] if (rc, out) == (1, b"") else [f"got exit {rc} and {out!r}, want 1 and nothing"]
            if target.read_bytes() != b"# the file before\n":
                problems.append(f"the target changed: {target.read_bytes()!r}")
            if len(err) != 2 or not re.search(phrase, err[0]) or b"nothing written" not in err[1]:
                problems.append(f"stderr: got {err!r}, want {phrase!r}, then that nothing was written")
            runner.verdict(f"write-sjis: {name}: refused, the target left as it was", problems)


# Notepad's "Unicode" (little-endian) and "Unicode big endian", with the
# byte-order mark it writes, and a file without the mark: mark, codec, name.
UTF16_FORMS = [(b"\xff\xfe", "utf-16-le", "little-endian"), (b"\xfe\xff", "utf-16-be", "big-endian"),
               (b"", "utf-16-le", "little-endian without a mark")]
UTF16_PROBLEM = (rb'the file is saved as UTF-16 \("Unicode" in Notepad\), but the plug-in reads Shift_JIS: .*'
                 rb'--write-sjis NEW\.conf')
UTF16_WARNING = rb'^quorvex-check: [^:]*utf16\.conf: ' + UTF16_PROBLEM + rb'$'
UTF8_PROBLEM = rb'the file is saved as UTF-8, but the plug-in reads Shift_JIS; the non-ASCII text on line 3 .*--write-sjis NEW\.conf'


def check_utf16(runner):
    """A file saved as UTF-16: the dry run warns once and judges as the plug-in
    would, --write-sjis converts it, --test reads it."""
    utf8_conf = (DATA / "utf8.conf").read_bytes().decode("utf-8")
    with tempfile.TemporaryDirectory(dir=DATA) as folder:
        where = Path(folder).name
        for mark, codec, form in UTF16_FORMS:
            Path(folder, "utf16.conf").write_bytes(mark + utf8_conf.encode(codec))
            rc, out, err = runner.run(["--config", f"{where}/utf16.conf", "--to", "a@example.com"])
            problems = [] if (rc, out) == (2, refused(GENERIC)) else [f"got exit {rc} and {out!r}, want 2 and refused"]
            runner.verdict(f"utf-16 ({form}): the check warns once, and no rule allows",
                           problems + expect_stderr(err, UTF16_WARNING))

            copy = Path(folder, "copy.conf")
            copy.unlink(missing_ok=True)
            rc, out, err = runner.run(["--config", f"{where}/utf16.conf", "--write-sjis", f"{where}/copy.conf"])
            problems = [] if (rc, out) == (0, f"wrote {where}/copy.conf in Shift_JIS\n".encode()) else \
                [f"got exit {rc} and {out!r}, want 0 and the line naming the copy"]
            got = copy.read_bytes() if copy.exists() else None
            if got != utf8_conf.encode("cp932"):
                problems.append(f"copy: got {got!r}, want the Shift_JIS bytes of utf8.conf")
            runner.verdict(f"utf-16 ({form}): --write-sjis converts it", problems + expect_stderr(err, None))

            tests = (DATA / "policy_utf8_sjis.txt").read_bytes().decode("utf-8")
            Path(folder, "tests.txt").write_bytes(mark + tests.encode(codec))
            rc, out, err = runner.run(["--config", "sjis.conf", "--test", f"{where}/tests.txt"])
            want = f"{where}/tests.txt: 4 cases, 4 passed, 0 failed\n".encode()
            problems = [] if (rc, out) == (0, want) else [f"got exit {rc} and {out!r}, want 0 and {want!r}"]
            runner.verdict(f"utf-16 ({form}): --test reads the file", problems + expect_stderr(err, None))

            # The lint says it once, instead of a finding on every line read as
            # Shift_JIS.
            rc, out, err = runner.run(["--config", f"{where}/utf16.conf", "--lint"])
            want = re.escape(f"{where}/utf16.conf:1: ".encode()) + UTF16_PROBLEM + rb" \[utf16-file\]\n"
            problems = [] if rc == 3 and re.fullmatch(want, out) else [f"got exit {rc} and {out!r}, want 3 and one finding"]
            runner.verdict(f"utf-16 ({form}): --lint names it once", problems + expect_stderr(err, None))

        # A comparison says how each file is saved, once, before its changes.
        os.utime(Path(folder, "utf16.conf"), (FIXTURE_TIME, FIXTURE_TIME))
        rc, out, err = runner.run(["--config", "utf8.conf", "--compare", f"{where}/utf16.conf", "--to", "a@example.com"])
        problems = [] if rc == 2 else [f"exit: got {rc}, want 2"]
        want = [rb"^quorvex-check: utf8\.conf: " + UTF8_PROBLEM + rb"$", UTF16_WARNING]
        if len(err) != len(want) or not all(re.search(w, e) for w, e in zip(want, err)):
            problems.append(f"stderr: got {err!r}, want lines matching {want!r}")
        runner.verdict("utf-16: --compare says how each file is saved", problems)


def check_compare_slips(runner):
    """--compare says, before its results, when it can find no change because
    one file or one text was given twice, when the old file was written after
    the new one, and how each file is saved where the plug-in reads it
    otherwise; the rest of its output stays what it was."""
    basic = (DATA / "basic.conf").read_bytes()
    edit = (DATA / "basic_edit.conf").read_bytes()
    with tempfile.TemporaryDirectory(dir=DATA) as folder:
        where = Path(folder).name
        both = f'quorvex-check: --compare "{where}/old.conf" and --config "{where}/new.conf"'.encode()
        # name, old bytes, new bytes, old written this many seconds after the new, the one stderr line
        cases = [
            ("the same bytes twice: the edit was not saved", basic, basic, 0,
             both + b" hold the same bytes, so nothing can change; was the edit saved?"),
            ("the old file written after the new one", basic, edit, 60,
             both + b": the --compare file was written after the --config file, but it is read as the file from"
                    b" before the edit; are they the wrong way round?"),
            ("the old file written first: nothing said", basic, edit, -60, None),
            ("written in the same second: nothing said", basic, edit, 0, None),
        ]
        for name, old, new, later, want_err in cases:
            Path(folder, "old.conf").write_bytes(old)
            Path(folder, "new.conf").write_bytes(new)
            os.utime(Path(folder, "new.conf"), (FIXTURE_TIME, FIXTURE_TIME))
            os.utime(Path(folder, "old.conf"), (FIXTURE_TIME + later, FIXTURE_TIME + later))
            rc, out, err = runner.run(["--config", f"{where}/new.conf", "--compare", f"{where}/old.conf"])
            # The results are those of the same files without the note.
            want_rc = 0 if old == new else 2
            problems = [] if rc == want_rc else [f"exit: got {rc}, want {want_rc}"]
            if err != ([want_err] if want_err else []):
                problems.append(f"stderr: got {err!r}, want {want_err!r}")
            runner.verdict("compare: " + name, problems)

    # A file saved as UTF-8 is said before the changes it explains, and not
    # again among the findings the edit brings.
    rc, out, err = runner.run(["--config", "utf8.conf", "--compare", "basic.conf"])
    problems = [] if rc == 2 else [f"exit: got {rc}, want 2"]
    if b"[utf8-file]" in out or not out.startswith(b"newly "):
        problems.append(f"stdout: got {out!r}, want the changes first and no [utf8-file] finding")
    runner.verdict("compare: a UTF-8 file is said before its changes",
                   problems + expect_stderr(err, rb"^quorvex-check: utf8\.conf: " + UTF8_PROBLEM + rb"$"))
    rc, out, err = runner.run(["--config", "basic.conf", "--compare", "utf8.conf"])
    runner.verdict("compare: so is an old file saved as UTF-8",
                   expect_stderr(err, rb"^quorvex-check: utf8\.conf: " + UTF8_PROBLEM + rb"$"))


def check_write_sjis_targets(runner):
    """--write-sjis writes onto a file that exists only when it is the input
    itself (by any path to it) or when told to."""
    utf8_conf = (DATA / "utf8.conf").read_bytes()
    sjis = utf8_conf.decode("utf-8").encode("cp932")
    with tempfile.TemporaryDirectory(dir=DATA) as folder:
        where = Path(folder).name
        config, other = Path(folder, "Quorvex.conf"), Path(folder, "other.conf")
        # name, --write-sjis target, with --overwrite, want it written
        cases = [
            ("onto another file: refused", "other.conf", False, False),
            ("onto another file with --overwrite", "other.conf", True, True),
            ("onto the input itself: converted in place", "Quorvex.conf", False, True),
            ("onto the input by another path", "./Quorvex.conf", False, True),
            ("onto a hard link of the input", "link.conf", False, True),
        ]
        for name, target, overwrite, written in cases:
            config.write_bytes(utf8_conf)
            other.write_bytes(b"# the file before\n")
            Path(folder, "link.conf").unlink(missing_ok=True)
            os.link(config, Path(folder, "link.conf"))
            args = ["--config", f"{where}/Quorvex.conf", "--write-sjis", f"{where}/{target}"]
            rc, out, err = runner.run(args + (["--overwrite"] if overwrite else []))
            was = b"# the file before\n" if target == "other.conf" else utf8_conf
            got = Path(folder, target).read_bytes()
            if written:
                problems = [] if (rc, out, got) == (0, f"wrote {where}/{target} in Shift_JIS\n".encode(), sjis) else \
                    [f"got exit {rc}, {out!r} and the file {got!r}, want 0, the line naming it and its Shift_JIS copy"]
                problems += expect_stderr(err, None)
            else:
                problems = [] if (rc, out, got) == (1, b"", was) else \
                    [f"got exit {rc}, {out!r} and the file {got!r}, want 1, nothing, and the file as it was"]
                problems += expect_stderr(err, rb'"[^"]*other\.conf" exists already and is not the --config file;'
                                               rb' nothing written \(give --overwrite to replace it\)$')
            runner.verdict(f"write-sjis: {name}", problems)


def check_lint_findings(runner, name, conf, want_rc, expected):
    """Lints `conf`: the exit status, and one line per (line, phrase or
    phrases, kind) of `expected`, in order, with nothing else."""
    rc, out, err = runner.run(["--config", conf, "--lint"])
    problems = [] if rc == want_rc else [f"exit: got {rc}, want {want_rc}"]
    lines = out.decode("utf-8", "replace").split("\n")
    if lines[-1] != "":
        problems.append("output does not end with a line feed")
    lines = lines[:-1]
    if len(lines) != len(expected):
        problems.append(f"got {len(lines)} findings, want {len(expected)}: {lines!r}")
    for got, (line, phrases, kind) in zip(lines, expected):
        phrases = (phrases,) if isinstance(phrases, str) else phrases
        prefix = f"{conf}:{line}: "
        if not got.startswith(prefix) or not all(p in got for p in phrases) or not got.endswith(f" [{kind}]"):
            problems.append(f"got {got!r}, want {prefix!r} with {phrases!r}, ending in [{kind}]")
    runner.verdict(f"lint: {name}", problems + expect_stderr(err, None))


# The date every fixture is given before the cases run: a comparison notes
# an old file written after the new one, and the order in which a checkout
# wrote the fixtures is no order of edits.
FIXTURE_TIME = 1577836800  # 2020-01-01


def date_fixtures():
    for path in list(DATA.iterdir()) + [DATA / SAMPLE]:
        if path.is_file():
            os.utime(path, (FIXTURE_TIME, FIXTURE_TIME))


def main():
    runner = Runner(sys.argv[1:])
    date_fixtures()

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
        # A pattern where the whole output is too long to write out.
        matches = want_out.fullmatch(out) if isinstance(want_out, re.Pattern) else out == want_out
        if not matches:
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

        # Every unreadable line is named, in order, and nothing runs; the
        # lines of a UTF-8 file, where each reads as in its row above.
        rows = [(line, phrase) for _, line, phrase in BAD_POLICY_LINES if is_utf8(line)]
        path = Path(folder) / "bad.txt"
        path.write_bytes(GOOD_LINE + b"".join(line for line, _ in rows) + GOOD_LINE)
        relative = f"{Path(folder).name}/bad.txt"
        rc, out, err = runner.run(["--config", "basic.conf", "--test", relative])
        problems = [] if (rc, out) == (1, b"") else [f"got exit {rc} and {out!r}, want 1 and nothing"]
        want = [(f"quorvex-check: {relative}:{number}: ".encode(), phrase) for number, (_, phrase) in enumerate(rows, 2)]
        if len(err) != len(want):
            problems.append(f"stderr: got {len(err)} lines, want {len(want)}: {err!r}")
        for got, (start, phrase) in zip(err, want):
            if not got.startswith(start) or phrase not in got:
                problems.append(f"stderr: got {got!r}, want a line starting {start!r} with {phrase!r}")
        runner.verdict(f"policy: bad lines: all {len(rows)} named, nothing run", problems)

        # The reason quotes the line's text in the output's encoding too.
        path = Path(folder) / "bad.txt"
        path.write_bytes("たぶん | | a@b\n".encode())
        relative = f"{Path(folder).name}/bad.txt"
        for encoding in ["utf-8", "cp932"]:
            rc, out, err = runner.run(["--config", "basic.conf", "--test", relative, "--encoding", encoding])
            want = f'quorvex-check: {relative}:1: the verdict must be "allowed" or "refused", not "たぶん"'.encode(encoding)
            problems = [] if (rc, out, err) == (1, b"", [want]) else [f"got {rc}, {out!r}, {err!r}, want 1 and {want!r}"]
            runner.verdict(f"policy: bad line: its text quoted in {encoding}", problems)

    for name, args, want_err in USAGE_CASES:
        rc, out, err = runner.run(args)
        problems = [] if rc == 1 else [f"exit: got {rc}, want 1"]
        if out:
            problems.append(f"stdout: got {out!r}, want nothing")
        problems += expect_stderr(err, want_err)
        runner.verdict("usage: " + name, problems)

    # File names typed in Japanese come out in the output's one encoding, never
    # as the bytes the system handed the tool. Natively a Shift_JIS locale
    # passes the name in code page 932, so the file has that name on disk;
    # Wine keeps Unix names in UTF-8 whatever the .exe was given.
    for typing in ["utf-8", "cp932"]:
        with tempfile.TemporaryDirectory(dir=DATA) as folder:
            on_disk = "cp932" if typing == "cp932" and not runner.windows else "utf-8"
            for name, content in JAPANESE_NAMED_FILES.items():
                with open(os.path.join(os.fsencode(folder), name.encode(on_disk)), "wb") as f:
                    f.write(content)
            where = Path(folder).name + "/"
            for name, args, want_rc, output_encoding, want_out, want_err in JAPANESE_NAME_CASES:
                args = [a.replace("{dir}", where) for a in args]
                rc, out, err = runner.run_typed(args, typing)
                problems = [] if rc == want_rc else [f"exit: got {rc}, want {want_rc}"]
                for start in want_out:
                    start = start.replace("{dir}", where).encode(output_encoding)
                    if not any(line.startswith(start) for line in out.split(b"\n")):
                        problems.append(f"stdout: got {out!r}, want a line starting {start!r}")
                want = None if want_err is None else re.escape(want_err.replace("{dir}", where).encode())
                runner.verdict(f"file names ({typing}): {name}", problems + expect_stderr(err, want))

    rc, out, err = runner.run(["--help"])
    problems = [] if rc == 0 else [f"exit: got {rc}, want 0"]
    for needed in [b"Usage:", b"--config PATH", b"--lint", b"--format text|json|jsonl", b"--explain", b"--to-file",
                   b"--encoding", b"--version",
                   b"quorvex-check --config Quorvex.conf --lint"]:
        if needed not in out:
            problems.append(f"--help lacks {needed!r}")
    runner.verdict("usage: --help explains with an example", problems + expect_stderr(err, None))
    for text, native, windows in HELP_SHELL_FORMS:
        want = windows if runner.windows else native
        got = text in out
        problems = [] if got == want else [f"--help {'has' if got else 'lacks'} it, want it {'in' if want else 'out'}"]
        runner.verdict(f"usage: --help in the forms of its shell: {text!r}", problems)

    # The examples of --help, pasted into the platform's shell in a folder
    # with the sample as Quorvex.conf, run as two commands: the lint finds
    # nothing, and the continued line still belongs to the check, whose
    # --explain names both recipients.
    examples = out.split(b"in a minute:\n")[-1].split(b"\nFirst fix")[0].decode()
    with tempfile.TemporaryDirectory(dir=DATA) as folder:
        Path(folder, "Quorvex.conf").write_bytes((DATA / SAMPLE).read_bytes())
        rc, out, err = runner.run_shell(examples, folder)
    want = [b'to "bob@partner.example": ', b'cc "boss@office.example": ']
    problems = [] if rc in (0, 2) else [f"exit: got {rc}, want 0 or 2"]
    lines = out.split(b"\n")
    if not ({b"allowed", b"refused"} & set(lines)) or not all(any(l.startswith(w) for l in lines) for w in want):
        problems.append(f"stdout: got {out!r}, want a verdict and explanation lines starting {want!r}")
    runner.verdict("usage: the examples of --help run in its shell", problems + expect_stderr(err, None))

    # Lint: compiler-style findings, exact order, nothing extra.
    for conf, expected, name in [("classes.conf", LINT_CLASSES_EXPECTED, "classes that reach beyond ASCII"),
                                 ("lint_gives_up.conf", LINT_GIVES_UP_EXPECTED, "searches the library gives up on")]:
        check_lint_findings(runner, name, conf, 3, expected)

    # The entry the lint shows (its JSON example) is one the send check gives
    # up on too; no other rule allows it, so the send is refused.
    rc, out, err = runner.run(["--config", "lint_gives_up.conf", "--lint", "--format", "json"])
    shown = [f["example"] for f in json.loads(out) if (f["line"], f["kind"]) == (3, "gives-up")]
    entry = shown[0] if shown else "(no entry shown)"
    rc, out, err = runner.run(["--config", "lint_gives_up.conf", "--to", entry])
    problems = [] if rc == 2 else [f"exit for {entry!r}: got {rc}, want 2"]
    runner.verdict("lint: the entry shown for a search that gives up is refused",
                   problems + expect_stderr(err, rb"lint_gives_up\.conf:3: .*gave up on the search"))

    for name, conf, want_rc, expected in LINT_MISTAKE_CASES:
        check_lint_findings(runner, name, conf, want_rc, expected)

    check_write_sjis(runner)
    check_write_sjis_targets(runner)
    check_utf16(runner)
    check_compare_slips(runner)

    # Rules that refuse the mail they were written for (lint_refusing.conf):
    # the cause and the fix named, and an entry the library gives up on.
    never = ' can never match an address entry (one with an ASCII "@" and no full-width "@" or "$"), so this rule' \
        ' allows nothing: '
    refusing = [
        (2, 'pattern "^archive@example\\.com$  # 保管用"' + never + 'the text "  # 保管用" after the end anchor "$" can'
            ' never match, because the entry has ended there; a comment after a rule is part of the pattern: put it on'
            ' a line of its own that starts with "#"', "never-matches"),
        (3, 'pattern "^[^@\\s]+＠example\\.com$"' + never + 'it has a full-width "＠" (0x81 0x97) where an address has'
            ' the ASCII "@", typed in Japanese input mode; type the ASCII "@" instead', "never-matches"),
        (4, 'pattern "^[^@\\s]+@example\\.com$　"' + never + 'it has a full-width space (0x81 0x40), which no address'
            ' holds, typed in Japanese input mode; delete it', "never-matches"),
        (5, 'pattern "^bob@example\\.com＄"' + never + 'it has a full-width "＄" (0x81 0x90) where the end anchor "$" was'
            ' meant, typed in Japanese input mode; type the ASCII "$" instead', "never-matches"),
        (6, 'pattern "^([a-z0-9]+[._-]?)+@example\\.com$": the pattern library gives up on the search in the entry'
            ' "aaaaaaaaaaaaaaaa!" (17 bytes: "a" 16 times, then "!"), so this rule never allows such an entry, and a'
            ' send that no other rule allows is refused with the general notice; the repeat "([a-z0-9]+[._-]?)+" holds'
            ' a repeat of its own, so the search tries every way to split a text between them; write one repeat'
            ' instead, such as "[a-z0-9._-]+" (check that it allows what you mean)', "gives-up"),
    ]
    rc, out, err = runner.run(["--config", "lint_refusing.conf", "--lint", "--encoding", "utf-8"])
    got = [line for line in out.decode("utf-8", "replace").split("\n")
           if "can never match an address entry" in line or "gives up on the search in the entry" in line]
    want = [f"lint_refusing.conf:{line}: {text} [{kind}]" for line, text, kind in refusing]
    problems = [] if rc == 3 else [f"exit: got {rc}, want 3"]
    for line, want_line in zip(got + [None] * len(want), want + [None] * len(got)):
        if line != want_line:
            problems.append(f"got {line!r}, want {want_line!r}")
    runner.verdict("lint: rules that can never match or that the library gives up on", problems + expect_stderr(err, None))
    rc, out, err = runner.run(["--config", "lint_refusing.conf", "--to", "a" * 17 + "!"])
    problems = [] if rc == 2 else [f"exit: got {rc}, want 2"]
    said = b"\n".join(err)
    if b"lint_refusing.conf:6:" not in said or b"gave up" not in said:
        problems.append(f"got {err!r}, want the library giving up on line 6")
    runner.verdict("lint: the library does give up on the entry the lint names", problems)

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
                  and b"\\x95\\x5C" in lines[0] and sjis_char.encode(encoding) + b'" ends in' in lines[0]
                  and lines[0].endswith(b" [pattern-hint]")):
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
