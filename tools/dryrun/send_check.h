// One dry-run send: the plug-in's judgement of four texts against the loaded
// configuration, the notice text made from its verdict, and, only when the
// caller will print it, the check's own record of its reasons turned into
// lines for people.
#pragma once

#include <string>
#include <vector>

#include "encoding.h"

class AllowListConfig;
#include "send_texts.h"

class CaseVariants;

// The four texts of a send, as code page 932 bytes; the recipient fields in
// RECIPIENT_FIELDS order.
using Send = SendTexts;

struct SendVerdict {
    bool allowed = true;
    bool stopped = false;               // the check threw (memory ran out): refused, as in the plug-in
    std::string notice;                 // the notice text of a refusal
    std::vector<std::string> listed;    // the entries the notice lists; none for the general text
    std::vector<std::string> warnings;  // each search that gave up, or why the check stopped, one sentence each
    std::vector<std::string> explanation;  // the --explain lines; built only when asked for
};

// Judges `send` by the plug-in's own rules (send_rules.h) with `config`,
// loaded with its rule texts: no recipient at all means allowed without a
// check, and a check that
// stops with an error refuses. Searches that the pattern library gave up on
// are named with their pattern and its line in the configuration file,
// quoted for `encoding`. With `explainWith`, the same evaluation keeps its
// record and the --explain lines are built; the patterns their hints compile
// ignoring case stay in `explainWith` for the sends after this one.
SendVerdict dryRunSend(const AllowListConfig& config, const Send& send, OutputEncoding encoding,
                       CaseVariants* explainWith = nullptr);

// What the user sees of a verdict, as a test file would write it: "allowed",
// "refused with the general notice" or "refused listing "a", "b"".
std::string describeVerdict(const SendVerdict& verdict, OutputEncoding encoding);

// The recipients of `send`, field by field, joined by `separator`: each
// entry as `to "a@b"`, and a field that holds text but no entry as "cc of
// only line feeds (no entry)".
std::string recipientsText(const Send& send, OutputEncoding encoding, const char* separator);

// The entries, each quoted, joined by ", ".
std::string quotedList(const std::vector<std::string>& entries, OutputEncoding encoding);
