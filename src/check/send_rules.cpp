// The rules around one send's check, written once for the plug-in's event
// and the dry run.
#include "send_rules.h"

#include <exception>

#include "allow_list_config.h"
#include "send_evaluation.h"

namespace {

bool hasRecipient(const SendTexts& send)
{
    for (const std::string& field : send.fields) {
        if (!field.empty()) return true;
    }
    return false;
}

// A judgement without a verdict of the check's own: refused, nothing listed.
SendJudgement refusedWithoutVerdict(SendEnd end)
{
    SendJudgement judgement;
    judgement.end = end;
    judgement.verdict.allowed = false;
    return judgement;
}

}  // namespace

SendJudgement judgeSend(const SendTexts& send, bool (*refresh)(), CheckRecord* record)
{
    SendJudgement judgement;
    if (!hasRecipient(send)) {
        judgement.verdict.allowed = true;
        return judgement;
    }
    try {
        if (refresh) refresh();
        const AllowListConfig* config = AllowListConfig::instance();
        if (!config) return refusedWithoutVerdict(SendEnd::NoConfiguration);
        judgement.verdict = evaluateRecipients(*config, send, record);
        judgement.end = SendEnd::Judged;
        return judgement;
    } catch (const std::exception& error) {
        judgement = refusedWithoutVerdict(SendEnd::Stopped);
        judgement.error = error.what();
        return judgement;
    } catch (...) {
        return refusedWithoutVerdict(SendEnd::Stopped);
    }
}
