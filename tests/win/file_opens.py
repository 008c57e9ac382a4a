#!/usr/bin/env python3
"""Runs a command and prints the names of the files opened in one folder
meanwhile (Linux inotify), one per line. Used to prove that a host which
refuses the plug-in makes it read no configuration file.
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
    status = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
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
        print(name)
    print("status=%d" % status)


main()
