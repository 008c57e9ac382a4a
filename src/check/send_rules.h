// The rules around the check of one send, the same for the plug-in's send
// event and for the dry run: which sends are checked, and what a send comes
// to when the check cannot give a verdict.
#pragma once

#include <string>

#include "check_verdict.h"
#include "send_texts.h"

struct CheckRecord;
struct RuleStore;

// How the judgement of a send ended.
enum class SendEnd {
    Unchecked,        // no recipient at all: the send goes out, nothing is judged
    Judged,           // the check gave its verdict
    NoConfiguration,  // no configuration object could be made: refused
    Stopped,          // the check ended by an error (memory ran out): refused
};

struct SendJudgement {
    SendEnd end = SendEnd::Unchecked;
    // Allowed when Unchecked; refused listing nothing (the general notice)
    // when NoConfiguration or Stopped.
    CheckVerdict verdict;
    std::string error;  // Stopped: the error's own words; empty when it had none
};

// Judges `send` against the configuration that AllowListConfig::instance()
// holds. A send with no recipient in any field goes out unchecked: an empty
// To alone is no reason, or a Bcc-only message would reach every recipient
// without a rule being asked. Otherwise `refresh`, when given, runs first
// (the plug-in re-reads a configuration file that changed there), then the
// check. An allow-list fails closed: no configuration object, or an error in
// `refresh` or in the check, refuses the send with the general notice.
// Throws nothing but what keeping the error's words may throw.
SendJudgement judgeSend(const SendTexts& send, bool (*refresh)(), CheckRecord* record = nullptr);
// The same rules with `rules` in place of the process-wide configuration and
// nothing to refresh: for the tools that hold configurations of their own.
SendJudgement judgeSendUnder(const RuleStore& rules, const SendTexts& send, CheckRecord* record = nullptr);
