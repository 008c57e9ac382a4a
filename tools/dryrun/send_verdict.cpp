// The check's verdict alone, by the plug-in's own rules around a send: the
// analyses run it many times and show only what it confirmed, so no notice
// text is made and no record kept.
#include "send_verdict.h"

#include "allow_list_config.h"
#include "send_rules.h"

bool checkAllows(const AllowListConfig& config, const Send& send)
{
    return judgeSendUnder(config, send).verdict.allowed;
}

CheckVerdict checkVerdict(const AllowListConfig& config, const Send& send)
{
    return judgeSendUnder(config, send).verdict;
}
