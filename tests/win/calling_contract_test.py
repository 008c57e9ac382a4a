#!/usr/bin/env python3
"""calling_contract.py on small listings written the way the 32-bit compiler
writes code (arguments stored into an area reserved once, `sub esp,N` right
after a callee that removed N bytes): one listing that keeps the contract and,
for each way to break it, the same listing with that one fault. Each case
names the checks that must fail and a word of their message; all others must
pass. Prints PASS/FAIL lines; exit 1 on any failure."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from calling_contract import analyse  # noqa: E402

# Slot 1 is only looked up; the plug-in calls slots 2 (four arguments) and 3.
HOST_SLOTS = [("EDA_First", 0, False), ("EDA_GetCurAdrInfo", 4, True), ("EDA_ReleaseEdmaxBuffer", 0, True)]
SYMBOLS = """00003000 B _hostApi
00004000 I __imp__GetWindowTextA@12
00004004 I __imp__strlen
"""
EXPORTS = {"EDH_OnCmdProc": 0x1000, "EDH_OnHandleEvent": 0x1010}

LISTING = """
00001000 <_EDH_OnCmdProc>:
    1000:\tret
00001010 <_EDH_OnHandleEvent>:
    1010:\tsub    esp,0x1c
    1013:\tmov    eax,DWORD PTR [esp+0x24]
    1017:\tmov    edx,DWORD PTR [esp+0x2c]
    101b:\tcmp    eax,0x3f1
    1020:\tjne    1028 <_EDH_OnHandleEvent+0x18>
    1022:\tadd    esp,0x1c
    1025:\tjmp    1100 <_handle>
    1028:\tmov    DWORD PTR [esp],edx
    102b:\tcall   1300 <_fill>
    1030:\txor    eax,eax
    1032:\tadd    esp,0x1c
    1035:\tret
00001100 <_handle>:
    1100:\tpush   ebp
    1101:\tmov    ebp,esp
    1103:\tpush   ebx
    1104:\tsub    esp,0x24
    1107:\tmov    DWORD PTR [esp+0x8],0x200
    110f:\tmov    DWORD PTR [esp+0x4],eax
    1113:\tmov    DWORD PTR [esp],eax
    1116:\tcall   DWORD PTR ds:0x4000
    111c:\tsub    esp,0xc
    111f:\tmov    DWORD PTR [esp],eax
    1122:\tcall   1200 <__ZN6Config4loadEv>
    1127:\tsub    esp,0x4
    112a:\tmov    DWORD PTR [esp+0xc],eax
    112e:\tmov    DWORD PTR [esp+0x8],eax
    1132:\tmov    DWORD PTR [esp+0x4],eax
    1136:\tmov    DWORD PTR [esp],eax
    1139:\tcall   DWORD PTR ds:0x3004
    113f:\ttest   eax,eax
    1141:\tje     1150 <_handle+0x50>
    1143:\tmov    DWORD PTR [esp],eax
    1146:\tcall   DWORD PTR ds:0x4004
    114c:\tjmp    1150 <_handle+0x50>
    1150:\tmov    eax,ds:0x3008
    1155:\tcall   eax
    1157:\tmov    ebx,DWORD PTR [ebp-0x4]
    115a:\tleave
    115b:\tret
00001200 <__ZN6Config4loadEv>:
    1200:\tret    0x4
00001300 <_fill>:
    1300:\tret
00001400 <_notify>:
    1400:\tsub    esp,0x1c
    1403:\tmov    DWORD PTR [esp],eax
    1406:\tmov    esi,DWORD PTR ds:0x4000
    140c:\tcall   esi
    140e:\tsub    esp,0xc
    1411:\tmov    DWORD PTR [esp],eax
    1414:\tcall   esi
    1416:\tsub    esp,0xc
    1419:\tcall   1300 <_fill>
    141e:\tadd    esp,0x1c
    1421:\tret
00001500 <_virtual>:
    1500:\tsub    esp,0xc
    1503:\tcall   DWORD PTR ds:0x4000
    1509:\tsub    esp,0xc
    150c:\tcall   DWORD PTR [eax+0x8]
    150f:\tadd    esp,0xc
    1512:\tret
"""

# name | edits (old line part -> new) | {failing check: word of its message}
CASES = [
    ("keeps the contract", [], {}),
    ("export removes its arguments", [("1035:\tret", "1035:\tret    0x10")],
     {"export-EDH_OnHandleEvent": "0x1035 removes 16 bytes"}),
    ("export's tail callee removes its arguments", [("115b:\tret", "115b:\tret    0x10")],
     {"export-EDH_OnHandleEvent": "0x1025 removes 16 bytes"}),
    ("export reads a 64-bit first argument", [("[esp+0x24]", "[esp+0x28]"), ("[esp+0x2c]", "[esp+0x30]")],
     {"export-EDH_OnHandleEvent": "reads arguments [3, 5], want [2, 4]"}),
    ("export reads half an argument", [("mov    eax,DWORD PTR [esp+0x24]", "movzx  eax,WORD PTR [esp+0x24]")],
     {"export-EDH_OnHandleEvent": "reads WORD"}),
    ("export passes on with the stack off", [("1022:\tadd    esp,0x1c", "1022:\tnop")],
     {"export-EDH_OnHandleEvent": "28 bytes off"}),
    ("host slot removes its arguments", [("1139:\tcall   DWORD PTR ds:0x3004\n", "1139:\tcall   DWORD PTR ds:0x3004\n    113d:\tsub    esp,0x10\n")],
     {"stack-balanced-in-_handle": "16 bytes deeper", "host-call-EDA_GetCurAdrInfo-at-0x1139": "`sub    esp,0x10` after"}),
    ("host slot removes its arguments, noticed later", [("113f:\ttest   eax,eax\n", "113f:\ttest   eax,eax\n    1140:\tsub    esp,0x10\n")],
     {"stack-balanced-in-_handle": "16 bytes deeper", "host-call-EDA_GetCurAdrInfo-at-0x1139": "`sub    esp,0x10` after"}),
    ("host call with a 64-bit argument", [("112a:\tmov    DWORD PTR [esp+0xc],eax", "112a:\tmov    QWORD PTR [esp+0xc],xmm0")],
     {"host-call-EDA_GetCurAdrInfo-at-0x1139": "no 32-bit argument slots"}),
    ("host call given three arguments", [("112a:\tmov    DWORD PTR [esp+0xc],eax", "112a:\tnop")],
     {"host-call-EDA_GetCurAdrInfo-at-0x1139": "want [0, 4, 8, 12]"}),
    ("Windows function taken as caller-cleaned", [("111c:\tsub    esp,0xc", "111c:\tnop")],
     {"stack-balanced-in-_handle": "12 bytes shallower"}),
    ("Windows function through a register taken as caller-cleaned", [("1416:\tsub    esp,0xc", "1416:\tnop")],
     {"windows-calls-callee-cleaned": "_notify calls at 0x1419 with the stack 12 bytes shallower"}),
    ("own member function's `ret 4` not reserved again", [("1127:\tsub    esp,0x4", "1127:\tnop")],
     {"stack-balanced-in-_handle": "4 bytes shallower"}),
    ("called slot never called", [("1150:\tmov    eax,ds:0x3008", "1150:\tnop"), ("1155:\tcall   eax", "1155:\tnop")],
     {"host-calls-found": "EDA_ReleaseEdmaxBuffer"}),
    ("a push left on one path", [("114c:\tjmp    1150 <_handle+0x50>", "114c:\tpush   eax\n    114d:\tjmp    1150 <_handle+0x50>")],
     {"stack-balanced-in-_handle": "4 bytes deeper"}),
    ("paths meet at different depths", [("1157:\tmov    ebx,DWORD PTR [ebp-0x4]", "1157:\tje     115a <_handle+0x5a>\n    1158:\tpush   eax")],
     {"stack-balanced-in-_handle": "paths meet"}),
    ("jump through a register", [("114c:\tjmp    1150 <_handle+0x50>", "114c:\tjmp    eax")],
     {"stack-balanced-in-_handle": "cannot follow"}),
]

# The checks that the listing that keeps the contract passes: all of them
# ran on it, so none of the cases passes by finding nothing to check.
ALL_CHECKS = {
    "export-EDH_OnCmdProc-returns-plain-ret", "export-EDH_OnCmdProc-arguments-32-bit",
    "export-EDH_OnHandleEvent-returns-plain-ret", "export-EDH_OnHandleEvent-arguments-32-bit",
    "stack-balanced-in-_handle", "host-call-EDA_GetCurAdrInfo-at-0x1139",
    "host-call-EDA_ReleaseEdmaxBuffer-at-0x1155", "host-calls-found", "host-slot-reads-walked",
    "windows-calls-callee-cleaned",
}


def main():
    failures = 0
    for name, edits, want in CASES:
        listing = LISTING
        problems = []
        for old, new in edits:
            if old not in listing:
                problems.append("edit %r finds nothing in the listing" % old)
            listing = listing.replace(old, new)
        results, notes = analyse(listing, SYMBOLS, EXPORTS, HOST_SLOTS)
        got = {check: problem for check, problem in results if problem}
        for check, word in want.items():
            if check not in got:
                problems.append("%s passed, want it to fail with '%s'" % (check, word))
            elif word not in got[check]:
                problems.append("%s says '%s', want '%s' in it" % (check, got[check], word))
        for check in sorted(set(got) - set(want)):
            problems.append("%s failed: %s" % (check, got[check]))
        if not edits:
            ran = {check for check, _ in results}
            if ran != ALL_CHECKS:
                problems.append("checks %s, want %s" % (sorted(ran), sorted(ALL_CHECKS)))
            # What it cannot follow it says, and judges no further.
            want_notes = ["followed 1 functions that call Windows; not followed: 1",
                          "_virtual calls through DWORD PTR [eax+0x8] at 0x150c, which the check cannot follow"]
            if notes != want_notes:
                problems.append("notes %s, want %s" % (notes, want_notes))
        if problems:
            failures += 1
            print("FAIL contract-reader: %s: %s" % (name, "; ".join(problems)))
        else:
            print("PASS contract-reader: %s" % name)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
