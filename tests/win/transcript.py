#!/usr/bin/env python3
"""The two text filters of the Wine case runner (lib.sh), described in
README.md, "Cases".

script: a case's .host file (UTF-8) as the host reads it: {N*TEXT} written
        out, in code page 932.
mask CASE_DIR: the host's transcript as the .expected files hold it.
"""
import re
import subprocess
import sys

REPEAT = re.compile(r"\{(\d+)\*([^}]+)\}")
RUN = re.compile(r"(.)\1{31,}")


def iconv(data, source, target):
    done = subprocess.run(["iconv", "-f", source, "-t", target], input=data, capture_output=True)
    return done.stdout if done.returncode == 0 else None


def shown(hex_text):
    raw = bytes.fromhex(hex_text)
    text = iconv(raw, "CP932", "UTF-8")
    if text is None or iconv(text, "UTF-8", "CP932") != raw:
        return "hex:" + hex_text
    out = []
    for c in text.decode("utf-8"):
        if c == "\\":
            out.append("\\\\")
        elif c in "\r\n\t":
            out.append({"\r": "\\r", "\n": "\\n", "\t": "\\t"}[c])
        elif ord(c) < 0x20 or ord(c) == 0x7F:
            out.append("\\x%02x" % ord(c))
        else:
            out.append(c)
    return "".join(out)


NOTICE = re.compile(r"^notice caption=([0-9a-f]*) text=([0-9a-f]*)$")
INFO = re.compile(r"^(info field=\S+ offset=\d+) text=([0-9a-f]*) (terminated=\d rest=\S+)$")


def mask_line(line, case_dir):
    m = NOTICE.match(line)
    if m:
        line = "notice caption=%s text=%s" % (shown(m.group(1)), shown(m.group(2)))
    m = INFO.match(line)
    if m:
        line = "%s %s bytes=%d text=%s" % (m.group(1), m.group(3), len(m.group(2)) // 2, shown(m.group(2)))
    line = re.sub(r" ms=[0-9]+\.[0-9]+", " ms=*", line)
    line = re.sub(r"^stats private_bytes=[1-9][0-9]* handles=[1-9][0-9]*$", "stats private_bytes=* handles=*", line)
    line = line.replace(case_dir, "<case>")
    return RUN.sub(lambda r: "{%d*%s}" % (len(r.group(0)), r.group(1)), line)


def main():
    sys.stdout.reconfigure(encoding="utf-8")
    data = sys.stdin.buffer.read()
    if sys.argv[1] == "script":
        text = REPEAT.sub(lambda m: m.group(2) * int(m.group(1)), data.decode("utf-8"))
        converted = iconv(text.encode("utf-8"), "UTF-8", "CP932")
        if converted is None:
            sys.exit("transcript.py: the script is not representable in code page 932")
        sys.stdout.buffer.write(converted)
    else:
        case_dir = sys.argv[2]
        out = []
        for raw in data.splitlines():
            # The host's own lines are ASCII; echoed script text is code page 932.
            if raw.startswith(b"notice-utf8 "):
                continue
            out.append(mask_line(raw.decode("cp932", "backslashreplace"), case_dir) + "\n")
        sys.stdout.write("".join(out))

main()
