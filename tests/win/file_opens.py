#!/usr/bin/env python3
"""Runs a command, its output passed through, then prints "opened NAME" for
each file opened in one folder meanwhile (Linux inotify), in name order, and
exits with the command's status. The case runner (lib.sh) uses it for the
cases marked "#| opens", e.g. to show that a host which refuses the plug-in
makes it read no configuration file.
Usage: file_opens.py FOLDER COMMAND [ARG...]"""
import ctypes
import os
import struct
import subprocess
import sys

IN_OPEN = 0x20
IN_NONBLOCK = os.O_NONBLOCK


def main():
    folder, command = sys.argv[1], sys.argv[2:]
    libc = ctypes.CDLL(None, use_errno=True)
    fd = libc.inotify_init1(IN_NONBLOCK)
    if fd < 0 or libc.inotify_add_watch(fd, folder.encode(), IN_OPEN) < 0:
        sys.exit("file_opens: inotify: errno %d" % ctypes.get_errno())
    sys.stdout.flush()
    status = subprocess.run(command).returncode
    names = []
    while True:
        try:
            data = os.read(fd, 65536)
        except BlockingIOError:
            break
        offset = 0
        while offset < len(data):
            _, _, _, length = struct.unpack_from("iIII", data, offset)
            name = data[offset + 16: offset + 16 + length].rstrip(b"\0").decode("utf-8", "replace")
            if name:
                names.append(name)
            offset += 16 + length
    for name in sorted(set(names)):
        print("opened " + name)
    sys.exit(status)


main()
