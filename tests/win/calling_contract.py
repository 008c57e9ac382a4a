#!/usr/bin/env python3
"""Reads the calling contract of the 32-bit Quorvex.dll from its machine code,
without running it: both exports return with a plain `ret` and read their
arguments as 32-bit stack slots, every call through a slot of the host's
function table (the `_hostApi` record) leaves its 32-bit arguments to the
caller, and calls into Windows DLLs are cleaned by the callee as the import
libraries declare them (`__imp__Name@N`: N bytes; undecorated: none).

How: it walks every path of each export and of each function that calls
through a host slot, keeping the stack depth under that model (functions of
the DLL itself remove what their own `ret N` says). The compiler writes
arguments into an area it reserves once, so every call of a function must
start at the same depth, paths that meet must agree, and every return must
find the return address on top. A callee that behaves otherwise than the
model (a host slot that removes its own arguments, say) leaves the calls
after it off by its argument bytes; the `sub esp,N` with which the caller
reserves them again after the call is reported with it. Every other
function that calls a callee-cleaned Windows function is walked the same
way; those the walk cannot follow (calls through a register filled at run
time, mostly the runtime's) are named in NOTE lines, not judged.

Usage: calling_contract.py DLL HOST_API_HEADER
Prints NOTE and PASS/FAIL lines; exit 1 when any check failed.
Also importable: analyse() takes the tools' texts, for tests on small inputs.
"""
import bisect
import itertools
import os
import re
import subprocess
import sys

OBJDUMP = "i686-w64-mingw32-objdump"
NM = "i686-w64-mingw32-nm"

# What each export reads: EDH_OnHandleEvent only its event code and event
# data (arguments 2 and 4); EDH_OnCmdProc nothing. With 32-bit arguments
# these sit at the stack offsets that prove the width of those before them.
EXPORT_ARGUMENTS = {"EDH_OnCmdProc": set(), "EDH_OnHandleEvent": {2, 4}}

# Runtime functions that never return: a path ends at a call of one of them.
NO_RETURN = re.compile(r"^_*(Unwind_Resume|_?cxa_(throw|rethrow|call_terminate)|ZSt\d+__throw_|ZSt9terminate|abort|exit|assert)")

LINE = re.compile(r"^\s*([0-9a-f]+):\t(.*)$")
LABEL = re.compile(r"^([0-9a-f]+) <(.+)>:$")
REGISTERS32 = ("eax", "ebx", "ecx", "edx", "esi", "edi", "ebp", "esp")
CALL_CLOBBERS = ("eax", "ecx", "edx")


class Instruction:
    __slots__ = ("address", "mnemonic", "operands", "text")

    def __init__(self, address, text):
        self.address = address
        self.text = text
        words = text.split(None, 1)
        # Prefixes such as "rep", "repz", "bnd" come before the operation.
        while len(words) == 2 and words[0] in ("rep", "repz", "repnz", "repe", "repne", "bnd", "notrack", "lock", "ds", "cs"):
            words = words[1].split(None, 1)
        self.mnemonic = words[0] if words else ""
        operands = words[1] if len(words) > 1 else ""
        self.operands = operands.split("<")[0].strip()

    def first_operand(self):
        return self.operands.split(",")[0].strip()

    def target(self):
        """The address of a direct jump or call, else None."""
        match = re.fullmatch(r"([0-9a-f]+)", self.operands)
        return int(match.group(1), 16) if match else None

    def absolute_memory(self):
        """The address of a `ds:0x...` operand, else None."""
        match = re.search(r"ds:0x([0-9a-f]+)", self.operands)
        return int(match.group(1), 16) if match else None


class Code:
    """The disassembly: instructions by address, labels and their extent."""

    def __init__(self, disassembly):
        self.instructions = {}
        self.order = []
        self.labels = {}
        for line in disassembly.splitlines():
            label = LABEL.match(line)
            if label:
                self.labels[int(label.group(1), 16)] = label.group(2)
                continue
            match = LINE.match(line)
            if match and match.group(2).strip() and not match.group(2).startswith("(bad)"):
                address = int(match.group(1), 16)
                self.instructions[address] = Instruction(address, match.group(2).strip())
                self.order.append(address)
        self.order.sort()
        self.index = {address: i for i, address in enumerate(self.order)}
        self.label_starts = sorted(self.labels)

    def next_address(self, address):
        i = self.index[address] + 1
        return self.order[i] if i < len(self.order) else None

    def label_of(self, address):
        """The label whose extent holds address, as (start, name)."""
        i = bisect.bisect_right(self.label_starts, address) - 1
        if i < 0:
            return None, None
        start = self.label_starts[i]
        return start, self.labels[start]

    def extent(self, start):
        """The addresses from start up to the next label."""
        if start not in self.index:
            return []
        i = bisect.bisect_right(self.label_starts, start)
        end = self.label_starts[i] if i < len(self.label_starts) else float("inf")
        return itertools.takewhile(lambda a: a < end, itertools.islice(self.order, self.index[start], None))


def home_name(name):
    """`f.cold` is part of `f`: the compiler moved its rare paths away."""
    return name.split(".cold")[0]


class Finding(Exception):
    pass


class CannotFollow(Finding):
    """Code whose stack the walk cannot know: an indirect call or jump, esp
    computed at run time."""


class Contract:
    def __init__(self, code, imports, host_table, host_slots):
        self.code = code
        self.imports = imports  # IAT address -> (name, bytes the callee removes)
        self.host_table = host_table  # address of the first slot
        self.host_slots = host_slots  # [(name, argument count, called)] in slot order
        self.cleanup_cache = {}

    # ---------------------------------------------------------------- callees
    def host_slot(self, address):
        if address is None:
            return None
        offset = address - self.host_table
        if 0 <= offset < 4 * len(self.host_slots) and offset % 4 == 0:
            return offset // 4
        return None

    def thunk_import(self, address):
        """The import that a `jmp ds:IAT` thunk at address leads to."""
        instruction = self.code.instructions.get(address)
        if instruction and instruction.mnemonic == "jmp":
            return self.imports.get(instruction.absolute_memory())
        return None

    def callee_cleanup(self, start, seen=()):
        """Bytes a directly called function removes on return: the immediate
        of its `ret`s. None when it never returns."""
        if start in self.cleanup_cache:
            return self.cleanup_cache[start]
        name = self.code.labels.get(start, "")
        if NO_RETURN.match(name):
            return None
        imported = self.thunk_import(start)
        if imported:
            return imported[1]
        values = set()
        for address in self.code.extent(start):
            instruction = self.code.instructions[address]
            if instruction.mnemonic == "ret":
                values.add(int(instruction.operands, 16) if instruction.operands else 0)
            elif instruction.mnemonic == "jmp":
                target = instruction.target()
                if target in self.code.labels and target != start and home_name(self.code.labels[target]) != home_name(name) and target not in seen:
                    tail = self.callee_cleanup(target, seen + (start,))
                    if tail is not None:
                        values.add(tail)
        if len(values) > 1:
            raise Finding("%s returns removing %s bytes on different paths" % (name, sorted(values)))
        result = values.pop() if values else None
        self.cleanup_cache[start] = result
        return result

    # ---------------------------------------------------------------- the walk
    def walk(self, start, seen, export=None):
        """Walks every path from start, noting in seen what it finds: host
        calls, returns, tail calls, and (for an export) the argument slots
        read. Raises Finding at the first break of the contract; what was
        seen until then stays in seen."""
        seen.update({"host_calls": [], "returns": [], "tails": [], "arguments": set(), "visited": set()})
        home = home_name(self.code.labels[start])
        states = {}
        pending = seen["pending"] = [(start, 0, None, {})]
        while pending:
            address, depth, frame, slots = pending.pop()
            while address is not None:
                known = states.get(address)
                if known is not None:
                    if known != (depth, frame):
                        raise Finding("%s: at 0x%x paths meet with the stack %d and %d bytes deep" % (home, address, known[0], depth))
                    break
                states[address] = (depth, frame)
                seen["visited"].add(address)
                instruction = self.code.instructions.get(address)
                if instruction is None:
                    raise Finding("the walk from %s reaches 0x%x, where no instruction starts" % (home, address))
                step = self.step(instruction, depth, frame, slots, seen, export, home)
                if step is None:
                    break
                depth, frame, slots, branches = step
                for target in branches:
                    pending.append((target, depth, frame, dict(slots)))
                following = self.code.next_address(address)
                if following in self.code.labels and home_name(self.code.labels[following]) != home:
                    raise CannotFollow("%s runs on past its end after 0x%x (%s)" % (home, address, instruction.text))
                address = following
        return seen

    def step(self, instruction, depth, frame, slots, seen, export, home):
        """One instruction's effect: (depth, frame, slots, branch targets),
        or None when the path ends here. depth is the number of bytes below
        the stack pointer at entry (the return address is at depth 0);
        frame is the depth that ebp holds, when it holds one."""
        m, ops, at = instruction.mnemonic, instruction.operands, instruction.address
        first = instruction.first_operand()
        if export is not None:
            self.note_argument_reads(instruction, depth, frame, seen)
        if m == "ret":
            removed = int(ops, 16) if ops else 0
            if depth != 0:
                raise Finding("%s returns at 0x%x with the stack %d bytes off its return address" % (home, at, depth))
            seen["returns"].append((at, removed))
            return None
        if m == "jmp":
            target = instruction.target()
            if target is None:
                raise CannotFollow("%s jumps through %s at 0x%x, which the check cannot follow" % (home, ops, at))
            if not self.tail_call(target, depth, at, seen, home):
                seen["pending"].append((target, depth, frame, dict(slots)))
            return None
        if m.startswith("j") or m.startswith("loop"):
            target = instruction.target()
            if target is None:
                raise CannotFollow("%s branches through %s at 0x%x, which the check cannot follow" % (home, ops, at))
            if self.tail_call(target, depth, at, seen, home):
                return depth, frame, slots, []
            return depth, frame, slots, [target]
        if m == "call":
            return self.call(instruction, depth, frame, slots, seen, home)
        if m == "push":
            return depth + (2 if ops.startswith("WORD") else 4), frame, slots, []
        if m == "pop":
            if first == "esp":
                raise Finding("pop esp at 0x%x" % at)
            slots.pop(first, None)
            return depth - 4, (None if first == "ebp" else frame), slots, []
        if m == "leave":
            return self.restore(frame, 0, at, home) - 4, None, slots, []
        if first == "esp":
            return self.set_esp(instruction, depth, frame, home) + (slots, [])
        if first == "ebp":
            if m == "mov" and ops == "ebp,esp":
                return depth, depth, slots, []
            frame = None
        if m == "mov" and first in REGISTERS32:
            # A register loaded from a host slot or an import slot, to call
            # through it (the compiler does so for repeated calls).
            memory = instruction.absolute_memory() if "[" not in ops.split(",", 1)[1] else None
            slots = dict(slots)
            slots.pop(first, None)
            if self.host_slot(memory) is not None:
                slots[first] = ("host", self.host_slot(memory))
            elif memory in self.imports:
                slots[first] = ("import", memory)
            return depth, frame, slots, []
        if first in REGISTERS32:
            slots = dict(slots)
            slots.pop(first, None)
        return depth, frame, slots, []

    def tail_call(self, target, depth, at, seen, home):
        """A jump to the start of another function hands it this frame's
        return address and arguments: the stack must be as at entry."""
        name = self.code.labels.get(target)
        if name is None or home_name(name) == home:
            return False
        if depth != 0:
            raise Finding("%s passes on to %s at 0x%x with the stack %d bytes off" % (home, name, at, depth))
        seen["tails"].append((at, target))
        return True

    def restore(self, frame, offset, at, home):
        """esp set from ebp + offset, as an epilogue does."""
        if frame is None:
            raise CannotFollow("%s sets esp from ebp at 0x%x where ebp holds no frame" % (home, at))
        return frame - offset

    def set_esp(self, instruction, depth, frame, home):
        m, ops, at = instruction.mnemonic, instruction.operands, instruction.address
        source = ops.split(",", 1)[1].strip() if "," in ops else ""
        if m in ("sub", "add") and re.fullmatch(r"0x[0-9a-f]+|\d+", source):
            amount = int(source, 0)
            return (depth + amount if m == "sub" else depth - amount), frame
        if m == "mov" and source == "ebp":
            return self.restore(frame, 0, at, home), frame
        if m == "lea":
            match = re.fullmatch(r"\[(ebp|esp)([+-]0x[0-9a-f]+)?\]", source)
            if match:
                offset = int(match.group(2), 16) if match.group(2) else 0
                if match.group(1) == "esp":
                    return depth - offset, frame
                return self.restore(frame, offset, at, home), frame
        raise CannotFollow("%s changes esp at 0x%x (%s) in a way the check cannot follow" % (home, at, instruction.text))

    def call(self, instruction, depth, frame, slots, seen, home):
        at = instruction.address
        # The compiler writes arguments into an area it reserved once at the
        # bottom of the frame, so every call starts at one depth; after a
        # callee that removes its arguments it reserves them again at once.
        if seen.get("call_depth") is None:
            seen["call_depth"] = (depth, at)
        elif seen["call_depth"][0] != depth:
            first_depth, first_at = seen["call_depth"]
            raise Finding("%s calls at 0x%x with the stack %d bytes %s than at its call at 0x%x: a call before it removed %s arguments than the code was compiled for" % (
                home, at, abs(depth - first_depth), "deeper" if depth > first_depth else "shallower", first_at,
                "fewer" if depth > first_depth else "more"))
        memory = instruction.absolute_memory()
        target = instruction.target()
        through = None
        if memory is not None and instruction.operands.startswith("DWORD PTR ds:"):
            if self.host_slot(memory) is not None:
                through = ("host", self.host_slot(memory))
            elif memory in self.imports:
                through = ("import", memory)
        elif instruction.operands in slots:
            through = slots[instruction.operands]
        slots = {k: v for k, v in slots.items() if k not in CALL_CLOBBERS}
        if through and through[0] == "host":
            seen["host_calls"].append(self.describe_host_call(instruction, through[1], depth))
            return depth, frame, slots, []
        if through:
            return depth - self.imports[through[1]][1], frame, slots, []
        if target is not None:
            removed = self.callee_cleanup(target)
            if removed is None:
                return None
            return depth - removed, frame, slots, []
        raise CannotFollow("%s calls through %s at 0x%x, which the check cannot follow" % (home, instruction.operands, at))

    # ---------------------------------------------------------------- evidence
    def describe_host_call(self, instruction, slot, depth):
        """What the caller does around one call through a host slot: the
        32-bit argument stores before it and any stack adjustment after it
        (a `sub esp,N` there reserves again what the callee removed)."""
        name, count, _ = self.host_slots[slot]
        stores, pushes, wide = [], 0, []
        address = instruction.address
        i = self.code.index[address] - 1
        while i >= 0:
            before = self.code.instructions[self.code.order[i]]
            if before.mnemonic in ("call", "ret", "jmp") or before.mnemonic.startswith("j") or self.code.order[i] in self.code.labels:
                break
            match = re.fullmatch(r"(\w+) PTR \[esp(?:\+0x([0-9a-f]+))?\],.*", before.operands)
            if before.mnemonic == "mov" and match:
                offset = int(match.group(2), 16) if match.group(2) else 0
                (stores if match.group(1) == "DWORD" and offset % 4 == 0 else wide).append(offset)
            elif before.mnemonic == "push":
                pushes += 1
            i -= 1
        # The compiler may schedule the re-reservation a few instructions
        # later, but before the next call or branch.
        adjusts = None
        following = self.code.next_address(address)
        while following is not None and following not in self.code.labels:
            after = self.code.instructions[following]
            if after.mnemonic in ("call", "ret") or after.mnemonic.startswith("j"):
                break
            if after.first_operand() == "esp":
                adjusts = after.text
                break
            following = self.code.next_address(following)
        return {"at": address, "slot": slot, "name": name, "count": count, "stores": sorted(set(stores)),
                "pushes": pushes, "odd": sorted(set(wide)), "after": adjusts}

    def note_argument_reads(self, instruction, depth, frame, seen):
        if instruction.mnemonic == "lea":
            return
        for size, base, offset in re.findall(r"(\w+) PTR \[(esp|ebp)\+0x([0-9a-f]+)\]", instruction.operands):
            offset = int(offset, 16)
            if base == "esp":
                above = offset - depth
            elif frame is not None:
                above = offset - frame
            else:
                continue
            if above < 4:
                continue
            argument = above - 4
            if size != "DWORD" or argument % 4:
                raise Finding("reads %s at argument offset %d at 0x%x: not a 32-bit argument slot" % (size, argument, instruction.address))
            seen["arguments"].add(argument // 4 + 1)


def windows_calls(code, contract, imports, starts, judged, results):
    """Walks every function that calls a Windows function which removes its
    own arguments (declared with N > 0 bytes), but those judged already;
    the stack must stay as the declarations say. Functions the walk cannot
    follow (calls through a register filled at run time, esp computed at
    run time: mostly the runtime's) are named in the notes, not judged."""
    homes = set()
    for address in code.order:
        instruction = code.instructions[address]
        memory = instruction.absolute_memory()
        if memory in imports and imports[memory][1] > 0 and reads_memory(instruction):
            _, name = code.label_of(address)
            if home_name(name) in starts and home_name(name) not in judged:
                homes.add(home_name(name))
    problems, notes, followed = [], [], 0
    for name in sorted(homes, key=starts.get):
        try:
            contract.walk(starts[name], {})
            followed += 1
        except CannotFollow as problem:
            notes.append(str(problem))
        except Finding as problem:
            problems.append(str(problem))
    if not followed:
        problems.append("no function calling Windows could be followed")
    results.append(("windows-calls-callee-cleaned", "; ".join(problems) if problems else None))
    return ["followed %d functions that call Windows; not followed: %s" % (followed, len(notes))] + notes


def reads_memory(instruction):
    """A call through memory, or a load of a register from it."""
    if instruction.mnemonic == "call":
        return instruction.operands.startswith("DWORD PTR ds:")
    return instruction.mnemonic == "mov" and instruction.first_operand() in REGISTERS32


def analyse(disassembly, symbols, export_table, host_slots):
    """The checks as (name, problem or None) pairs, and notes on what could
    not be followed. disassembly: objdump -d -M intel; symbols: nm;
    export_table: {name: address}; host_slots: [(name, argument count,
    whether the plug-in calls it)] in slot order."""
    code = Code(disassembly)
    imports, host_table = {}, None
    for line in symbols.splitlines():
        parts = line.split()
        if len(parts) != 3:
            continue
        address, kind, name = int(parts[0], 16), parts[1], parts[2]
        if name == "_hostApi":
            host_table = address
        elif kind == "I" and name.startswith("__imp__"):
            bare = name[len("__imp__"):]
            match = re.fullmatch(r"(.+)@(\d+)", bare)
            imports[address] = (match.group(1), int(match.group(2))) if match else (bare, 0)
    results = []
    if host_table is None:
        return [("host-table-found", "no _hostApi symbol in the DLL: the check needs the symbol table")], []
    contract = Contract(code, imports, host_table, host_slots)

    for export, wanted in sorted(EXPORT_ARGUMENTS.items()):
        address = export_table.get(export)
        if address is None or address not in code.labels:
            results.append(("export-%s" % export, "not found in the export table or the code"))
            continue
        try:
            seen = contract.walk(address, {}, export=export)
            rets = list(seen["returns"])
            for at, target in seen["tails"]:
                removed = contract.callee_cleanup(target)
                rets.append((at, removed))
            if not rets:
                raise Finding("no return found")
            bad = ["0x%x removes %d bytes" % (at, removed) for at, removed in rets if removed]
            if bad:
                raise Finding("returns removing its own arguments (callee-cleaned, not cdecl): " + ", ".join(bad))
            results.append(("export-%s-returns-plain-ret" % export, None))
            got = seen["arguments"]
            if got != wanted:
                raise Finding("reads arguments %s, want %s (each 32 bits wide)" % (sorted(got) or "none", sorted(wanted) or "none"))
            results.append(("export-%s-arguments-32-bit" % export, None))
        except Finding as problem:
            results.append(("export-%s" % export, str(problem)))

    # Every function that reads a host slot (to call through it), walked
    # whole; a .cold part is walked with the function it belongs to.
    starts = {name: start for start, name in code.labels.items()}
    callers, readers = set(), []
    for address in code.order:
        instruction = code.instructions[address]
        if contract.host_slot(instruction.absolute_memory()) is None or not reads_memory(instruction):
            continue
        readers.append(address)
        _, name = code.label_of(address)
        callers.add(starts[home_name(name)])
    host_calls = []
    walked = set()
    for start in sorted(callers):
        name = home_name(code.labels[start])
        seen = {}
        try:
            contract.walk(start, seen)
            results.append(("stack-balanced-in-%s" % name, None))
        except Finding as problem:
            results.append(("stack-balanced-in-%s" % name, str(problem)))
        walked |= seen["visited"]
        host_calls += seen["host_calls"]
    # Whether every slot read was walked, and every slot the plug-in calls
    # was called, is known only when no walk stopped early.
    if all(problem is None for check, problem in results if check.startswith("stack-balanced-in-")):
        unwalked = [a for a in readers if a not in walked]
        results.append(("host-slot-reads-walked", "no path of the walk reaches the slot reads at %s" % ", ".join("0x%x" % a for a in unwalked) if unwalked else None))
        called = {call["name"] for call in host_calls}
        missing = [name for name, _, calls in host_slots if calls and name not in called]
        results.append(("host-calls-found", "no call found through the slots of %s" % ", ".join(missing) if missing else None))
    judged = {home_name(code.labels[start]) for start in callers}
    judged |= {home_name(code.labels[a]) for a in export_table.values() if a in code.labels}
    notes = windows_calls(code, contract, imports, starts, judged, results)
    for call in sorted(host_calls, key=lambda c: c["at"]):
        check = "host-call-%s-at-0x%x" % (call["name"], call["at"])
        want = [4 * i for i in range(call["count"])]
        if call["after"] and call["after"].startswith("sub"):
            results.append((check, "`%s` after the call: the callee removed its arguments (callee-cleaned), the caller reserves them again" % call["after"]))
        elif call["odd"]:
            results.append((check, "stores at [esp+%s] that are no 32-bit argument slots" % call["odd"]))
        elif call["pushes"] == 0 and call["stores"] != want:
            results.append((check, "32-bit argument stores at %s, want %s" % (call["stores"], want)))
        elif call["pushes"] not in (0, call["count"]):
            results.append((check, "%d pushes for %d arguments" % (call["pushes"], call["count"])))
        else:
            results.append((check, None))
    return results, notes


def host_slots_of(header):
    """[(name, argument count, called)] in slot order, from the plug-in's
    header: the X-macro list and the function types it names. The slots
    that the plug-in calls have types of their own; the rest share
    HostProc, a type for looking up only."""
    text = open(header, encoding="utf-8").read()
    types = {name: (0 if not params.strip() else params.count(",") + 1)
             for name, params in re.findall(r"using (\w+) = \w+\(__\w+\*\)\(([^)]*)\);", text)}
    return [(name, types[kind], kind != "HostProc") for name, kind in re.findall(r"X\((EDA_\w+), (\w+)\)", text)]


def tool(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True, env=dict(os.environ, LC_ALL="C")).stdout


def main():
    dll, header = sys.argv[1], sys.argv[2]
    disassembly = tool(OBJDUMP, "-d", "-M", "intel", "--no-show-raw-insn", dll)
    symbols = tool(NM, dll)
    headers = tool(OBJDUMP, "-p", dll)
    image_base = int(re.search(r"^ImageBase\s+([0-9a-f]+)", headers, re.M).group(1), 16)
    # The name table gives each name's index in the address table.
    rvas = dict(re.findall(r"\[\s*(\d+)\] \+base\[\s*\d+\] ([0-9a-f]+) Export RVA", headers))
    names = re.findall(r"^\s*\[\s*(\d+)\] (EDH_\w+)$", headers, re.M)
    exports = {name: image_base + int(rvas[index], 16) for index, name in names if index in rvas}
    failures = 0
    results, notes = analyse(disassembly, symbols, exports, host_slots_of(header))
    for note in notes:
        print("NOTE contract: %s" % note)
    for name, problem in results:
        if problem:
            failures += 1
            print("FAIL contract-%s: %s" % (name, problem))
        else:
            print("PASS contract-%s" % name)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
