// One dry-run send: the plug-in's check on four texts against the loaded
// configuration, with the notice caught instead of shown.
#pragma once

#include <string>
#include <vector>

#include "encoding.h"

// The four texts of a send, as code page 932 bytes.
struct Send {
    std::string from, to, cc, bcc;
};

struct SendVerdict {
    bool allowed = true;
    bool stopped = false;  // the check threw: refused, as in the plug-in
    std::string notice;    // the notice text of a refusal
    std::string error;     // why the check stopped, as one sentence
};

// Judges `send` as the plug-in's send event does with the configuration that
// AllowListConfig::instance() holds: no recipient at all means allowed
// without a check, and a check that stops with an error refuses. When the
// pattern library gave up on a search, the error names that pattern and its
// line in the configuration file, quoted for `encoding`.
SendVerdict judgeSend(const Send& send, OutputEncoding encoding);

// The entries that a listing notice names, in its order; none for the
// general text.
std::vector<std::string> listedEntries(const std::string& notice);
