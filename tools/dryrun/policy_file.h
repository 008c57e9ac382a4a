// The policy test file of quorvex-check --test: sends with the verdict each
// must get, kept next to Quorvex.conf and run after every edit.
//
// One case per line, fields separated by "|":
//   VERDICT | SENDER | TO | CC | BCC | LISTED
// VERDICT is "allowed" or "refused"; trailing fields may be left out.
// TO, CC, BCC and LISTED (the entries the notice must name, in any order)
// hold several entries separated by ";". Blanks around fields and entries
// are dropped. Escapes: \| \; \\ \n \r \t and \xHH (any byte, as it is).
// Lines starting with "#" and blank lines are skipped. The file is UTF-8
// (with or without a byte-order mark) when it is valid UTF-8, else Shift_JIS;
// LF, CR LF and a lone CR all end a line, and no other byte below 0x20 but
// the tab may stand in one.
#pragma once

#include <string>
#include <vector>

#include "send_check.h"

struct PolicyCase {
    int line = 0;
    Send send;                  // code page 932 bytes, as the plug-in sees them
    bool wantAllowed = true;
    bool listedGiven = false;  // LISTED was written: the notice must name exactly those
    std::vector<std::string> listed;
};

struct PolicyFileError {
    int line = 0;
    std::string reason;  // UTF-8
};

// Reads the cases of a whole file. False at the first line that cannot be
// understood, with its number and the reason in `error`.
bool parsePolicyFile(const std::string& bytes, std::vector<PolicyCase>& cases, PolicyFileError& error);
