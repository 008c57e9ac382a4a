// One dry-run send: the plug-in's check on four texts against the loaded
// configuration, with the notice caught instead of shown, and the check's
// own record of its reasons turned into lines for people.
#pragma once

#include <string>
#include <vector>

#include "encoding.h"
#include "recipient_fields.h"

// The four texts of a send, as code page 932 bytes; the recipient fields in
// RECIPIENT_FIELDS order.
struct Send {
    std::string from;
    std::string fields[RECIPIENT_FIELD_COUNT];
};

// The plug-in checks a send only when one of its fields holds text; with
// no recipient at all the send goes on without a check.
bool isChecked(const Send& send);

struct SendVerdict {
    bool allowed = true;
    bool stopped = false;               // the check threw (memory ran out): refused, as in the plug-in
    std::string notice;                 // the notice text of a refusal
    std::vector<std::string> listed;    // the entries the notice lists; none for the general text
    std::vector<std::string> warnings;  // each search that gave up, or why the check stopped, one sentence each
    std::vector<std::string> explanation;  // the --explain lines
};

// Judges `send` as the plug-in's send event does with the configuration that
// AllowListConfig::instance() holds: no recipient at all means allowed
// without a check, and a check that stops with an error refuses. Searches
// that the pattern library gave up on are named with their pattern and its
// line in the configuration file, quoted for `encoding`.
SendVerdict judgeSend(const Send& send, OutputEncoding encoding);

// What the user sees of a verdict, as a test file would write it: "allowed",
// "refused with the general notice" or "refused listing "a", "b"".
std::string describeVerdict(const SendVerdict& verdict, OutputEncoding encoding);

// The entries, each quoted, joined by ", ".
std::string quotedList(const std::vector<std::string>& entries, OutputEncoding encoding);
