// The plug-in's own check of a send under a given configuration, for the
// analyses that must confirm what they claim: the verdict alone, no notice.
#pragma once

#include "check_verdict.h"
#include "send_check.h"

class AllowListConfig;

// True when the check allows `send` under `config`, as the plug-in's send
// event takes it: no recipient at all is allowed without a check, and a
// check that stops with an error refuses.
bool checkAllows(const AllowListConfig& config, const Send& send);

// The check's verdict on `send` under `config` by the same rules: allowed,
// or the entries its notice lists (none for the general text).
CheckVerdict checkVerdict(const AllowListConfig& config, const Send& send);
