#!/usr/bin/env python3
# Turns the pinned Public Suffix List (third_party/publicsuffix/) into C++
# source: every rule as one sorted table of names with the kinds of rule each
# has, internationalised names in their Unicode and their punycode forms, and
# the list's date. Run by the build; the program converts nothing at run time.
import argparse
import hashlib
import itertools
import os
import re
import sys
import unicodedata

# The kinds of rule a name has, as tools/address/public_suffix_rules.h numbers them.
RULE = 1        # "name"
WILDCARD = 2    # "*.name": every name one label below it is a suffix
EXCEPTION = 4   # "!name": a name that a wildcard would make a suffix is none

ASCII_LABEL = re.compile(r"[a-z0-9-]+")


class ListError(Exception):
    pass


def label_forms(label, where):
    """The forms of one label: itself, and for an internationalised label its
    other form (punycode for Unicode, Unicode for punycode)."""
    if label.isascii():
        if not ASCII_LABEL.fullmatch(label):
            raise ListError(f"{where}: label {label!r} is not lower-case letters, digits and '-'")
        if not label.startswith("xn--"):
            return [label]
        try:
            unicode = label[4:].encode("ascii").decode("punycode")
        except UnicodeError as error:
            raise ListError(f"{where}: label {label!r} is no punycode: {error}")
        if punycode(unicode) != label:
            raise ListError(f"{where}: label {label!r} does not come back from its Unicode form {unicode!r}")
        return [unicode, label]
    # The list writes labels as IDNA wants them before punycode: lower case
    # and composed. One that is not would meet no name a user writes.
    if unicodedata.normalize("NFC", label) != label or label.lower() != label:
        raise ListError(f"{where}: label {label!r} is not in lower case, composed (NFC)")
    return [label, punycode(label)]


def punycode(label):
    return "xn--" + label.encode("punycode").decode("ascii")


def names_of(rule, where):
    """(kind, names) for one rule line: the name without "!" or "*.", in every
    mix of the forms of its labels, so that a domain written half in Unicode
    and half in punycode meets it too."""
    if rule.startswith("!"):
        kind, body = EXCEPTION, rule[1:]
        if "." not in body:
            raise ListError(f"{where}: exception {rule!r} has one label; its suffix would be empty")
    elif rule.startswith("*."):
        kind, body = WILDCARD, rule[2:]
    else:
        kind, body = RULE, rule
    labels = body.split(".")
    for label in labels:
        if label == "":
            raise ListError(f"{where}: rule {rule!r} has an empty label")
        if "*" in label or "!" in label:
            # The list allows a wildcard only as a whole label; every one it
            # holds is the leftmost, which is all that the lookup handles.
            raise ListError(f"{where}: rule {rule!r}: a '*' or '!' other than at its start")
    forms = [label_forms(label, where) for label in labels]
    return kind, [".".join(mix) for mix in itertools.product(*forms)]


def read_rules(text):
    """name -> the kinds of rule written for it; every shorter tail of such a
    name is there too, with no kind if it has no rule, so that a lookup that
    walks a domain's tails from the right can stop at the first one the table
    lacks."""
    rules = {}
    for number, line in enumerate(text.split("\n"), 1):
        words = line.split()
        if not words or words[0].startswith("//"):
            continue
        # A rule ends at the first blank; the rest of its line is ignored.
        kind, names = names_of(words[0], f"line {number}")
        for name in names:
            rules[name] = rules.get(name, 0) | kind
    if not rules:
        raise ListError("no rule at all")
    for name in list(rules):
        labels = name.split(".")
        for i in range(1, len(labels)):
            rules.setdefault(".".join(labels[i:]), 0)
    return rules


def read_record(readme):
    """The copy's date and SHA-256 as the update script wrote them into its README."""
    fields = {}
    for line in readme.split("\n"):
        match = re.fullmatch(r"- (Date|SHA-256): (\S+)", line.strip())
        if match:
            fields[match.group(1)] = match.group(2)
    date, digest = fields.get("Date"), fields.get("SHA-256")
    if not date or not re.fullmatch(r"\d{4}-\d{2}-\d{2}", date):
        raise ListError("the README has no line \"- Date: YYYY-MM-DD\"")
    if not digest:
        raise ListError("the README has no line \"- SHA-256: ...\"")
    return date, digest


def cpp_string(text):
    """A C++ string literal of the UTF-8 bytes of `text`; octal escapes, which
    never run into the character after them as hex escapes do."""
    out = []
    for byte in text.encode("utf-8"):
        if byte < 0x80 and chr(byte) not in "\"\\?":
            out.append(chr(byte))
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def cpp_source(rules, date, list_name):
    lines = [
        f"// Generated by cmake/public_suffix_source.py from {list_name}; do not edit.",
        "// Sorted by the bytes of the names, so that one list always gives one file.",
        '#include "public_suffix_rules.h"',
        "",
        f'const char PUBLIC_SUFFIX_LIST_DATE[] = "{date}";',
        "",
        "const PublicSuffixName PUBLIC_SUFFIX_NAMES[] = {",
    ]
    for name in sorted(rules, key=lambda n: n.encode("utf-8")):
        size = len(name.encode("utf-8"))
        if size > 255:
            raise ListError(f"name {name!r} is longer than 255 bytes")
        comment = "" if name.isascii() else "  // " + name
        lines.append(f"    {{{cpp_string(name)}, {size}, {rules[name]}}},{comment}")
    lines += [
        "};",
        "",
        f"const std::size_t PUBLIC_SUFFIX_NAME_COUNT = {len(rules)};",
        "",
    ]
    return "\n".join(lines)


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--list", required=True, help="public_suffix_list.dat")
    p.add_argument("--readme", help="the README.md beside it that records its date and SHA-256")
    p.add_argument("--output", help="the C++ file to write (leave out to check the list only)")
    args = p.parse_args()
    try:
        with open(args.list, "rb") as f:
            data = f.read()
        try:
            text = data.decode("utf-8")
        except UnicodeDecodeError as error:
            raise ListError(f"not UTF-8: {error}")
        rules = read_rules(text)
        if args.output:
            if not args.readme:
                raise ListError("--output needs --readme, for the date")
            with open(args.readme, encoding="utf-8") as f:
                date, digest = read_record(f.read())
            if hashlib.sha256(data).hexdigest() != digest:
                raise ListError("the list is not the copy its README records (SHA-256 differs): change it only"
                                " with scripts/update-public-suffix.sh")
            source = cpp_source(rules, date, "third_party/publicsuffix/public_suffix_list.dat")
            # Whole or not at all: a build stopped halfway leaves no half table.
            with open(args.output + ".new", "w", encoding="utf-8", newline="\n") as f:
                f.write(source)
            os.replace(args.output + ".new", args.output)
        else:
            print(f"{len(rules)} names")
    except (ListError, OSError) as error:
        sys.exit(f"public_suffix_source.py: {args.list}: {error}")


if __name__ == "__main__":
    main()
