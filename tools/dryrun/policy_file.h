// The policy test file of quorvex-check --test: sends with the verdict each
// must get, kept next to Quorvex.conf and run after every edit.
//
// One case per line, fields separated by "|":
//   VERDICT | SENDER | TO | CC | BCC | LISTED
// VERDICT is "allowed" or "refused"; trailing fields may be left out.
// TO, CC, BCC and LISTED (the entries the notice must name, in any order)
// hold several entries separated by ";". Blanks around fields and entries
// are dropped. Escapes: \| \; \\ \n \r \t and \xHH (any byte, as it is).
// Lines starting with "#" and blank lines are skipped. The file is UTF-16
// when it looks so (utf16_file.h), UTF-8 (with or without a byte-order mark)
// when it is valid UTF-8, else Shift_JIS; LF, CR LF and a lone CR all end a
// line, and no other byte below 0x20 but the tab may stand in one. Typed in
// Japanese input mode, a full-width "|" (anywhere) or ";" (past the sender)
// makes a line unreadable, and so does an entry that reads as two addresses
// joined by a comma; each may be written as an escape where it is meant.
//
// A line over sets states what holds for every send of a kind:
//   never  | SENDER | TO | CC | BCC     no such send is allowed
//   always | SENDER | TO | CC | BCC     every such send is allowed
// SENDER is a pattern found anywhere in the sender text, as a section's is
// (empty: every sender), or "[HEADER]": the senders of the configuration's
// section with that header. TO, CC and BCC hold patterns, several joined by
// ";" (an entry matching any of them); an empty column means no entry in that
// field. A backslash keeps its meaning in a pattern; "\|" and "\;" write "|"
// and ";" into it, and a "|" between two patterns with no blank on either
// side is refused as one that lost its backslash.
//
// The first word decides how the rest of a line is read, so a line whose
// first word is none of the four is refused with the word probably meant,
// before anything after it is read.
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

extern const char SET_NEVER[];   // "never"
extern const char SET_ALWAYS[];  // "always"

struct PolicySetLine {
    int line = 0;
    bool never = true;             // false: always
    std::string sender;            // a pattern (code page 932 bytes); a section's header when senderIsSection
    bool senderIsSection = false;
    std::vector<std::string> patterns[RECIPIENT_FIELD_COUNT];  // none: no entry in that field
};

struct PolicyFileError {
    int line = 0;
    std::string reason;  // UTF-8
};

// Reads the cases of a whole file, and its lines over sets into `sets` when
// given (they are read and checked either way). Every line that cannot be
// understood goes to `errors` with its number and the reason, in file order;
// false when there is one (the lines that could be read are still filled in).
bool parsePolicyFile(const std::string& bytes, std::vector<PolicyCase>& cases, std::vector<PolicyFileError>& errors,
                     std::vector<PolicySetLine>* sets = nullptr);
