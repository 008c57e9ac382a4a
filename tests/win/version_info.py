#!/usr/bin/env python3
"""Prints the version resource of a PE file as key=value lines: the fixed
part (file and product version, OS, type), each string table with its
strings, and the translation entries. Written for the Quorvex.dll checks.
Usage: version_info.py FILE"""
import struct
import sys


def sections(pe):
    offset = struct.unpack_from("<I", pe, 0x3C)[0]
    count = struct.unpack_from("<H", pe, offset + 6)[0]
    optional_size = struct.unpack_from("<H", pe, offset + 20)[0]
    table = offset + 24 + optional_size
    for i in range(count):
        name, vsize, rva, rsize, raw = struct.unpack_from("<8sIIII", pe, table + 40 * i)
        yield name.rstrip(b"\0"), rva, raw, max(vsize, rsize)


def version_blob(pe):
    rsrc = next(s for s in sections(pe) if s[0] == b".rsrc")
    _, base_rva, base_raw, _ = rsrc

    def entries(directory):
        named, ids = struct.unpack_from("<HH", pe, base_raw + directory + 12)
        for i in range(named + ids):
            ident, target = struct.unpack_from("<II", pe, base_raw + directory + 16 + 8 * i)
            yield ident, target

    for ident, target in entries(0):
        if ident == 16:  # RT_VERSION
            _, names = next(entries(target & 0x7FFFFFFF))
            _, data = next(entries(names & 0x7FFFFFFF))
            rva, size = struct.unpack_from("<II", pe, base_raw + data)
            start = base_raw + rva - base_rva
            return pe[start:start + size]
    sys.exit("version_info: no version resource")


def align(n):
    return (n + 3) & ~3


def parse(blob, offset, end, path, out):
    while offset < end:
        length, value_length, kind = struct.unpack_from("<HHH", blob, offset)
        if length == 0:
            break
        key_end = offset + 6
        while blob[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = blob[offset + 6:key_end].decode("utf-16-le")
        value_start = align(key_end + 2)
        if key == "VS_VERSION_INFO":
            fixed = struct.unpack_from("<13I", blob, value_start)
            out.append("signature=%08x" % fixed[0])
            out.append("file_version=%d.%d.%d.%d" % (fixed[2] >> 16, fixed[2] & 0xFFFF, fixed[3] >> 16, fixed[3] & 0xFFFF))
            out.append("product_version=%d.%d.%d.%d" % (fixed[4] >> 16, fixed[4] & 0xFFFF, fixed[5] >> 16, fixed[5] & 0xFFFF))
            out.append("file_os=%08x" % fixed[8])
            out.append("file_type=%d" % fixed[9])
            children = align(value_start + value_length)
        elif kind == 1 and path.endswith("StringFileInfo"):
            out.append("string_table=%s" % key)
            children = value_start
        elif kind == 1 and "StringFileInfo/" in path:
            text = blob[value_start:value_start + 2 * value_length].decode("utf-16-le").rstrip("\0")
            out.append("string %s=%s" % (key, text))
            children = offset + length
        elif key == "Translation":
            pairs = struct.unpack_from("<%dH" % (value_length // 2), blob, value_start)
            for i in range(0, len(pairs), 2):
                out.append("translation=%04x,%04x" % (pairs[i], pairs[i + 1]))
            children = offset + length
        else:
            children = value_start
        parse(blob, children, offset + length, path + "/" + key, out)
        offset = align(offset + length)


def main():
    pe = open(sys.argv[1], "rb").read()
    blob = version_blob(pe)
    out = []
    parse(blob, 0, len(blob), "", out)
    print("\n".join(out))


main()
