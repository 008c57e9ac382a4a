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

// The rules themselves; `rulesNow()` refreshes what it must and gives the
// store to judge by, or null when no configuration object could be made.
template <typename RulesNow>
SendJudgement judgeWith(const SendTexts& send, RulesNow rulesNow, CheckRecord* record)
{
    SendJudgement judgement;
    if (!hasRecipient(send)) {
        judgement.verdict.allowed = true;
        return judgement;
    }
    try {
        const RuleStore* rules = rulesNow();
        if (!rules) return refusedWithoutVerdict(SendEnd::NoConfiguration);
        judgement.verdict = evaluateRecipients(*rules, send, record);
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

}  // namespace

SendJudgement judgeSend(const SendTexts& send, bool (*refresh)(), CheckRecord* record)
{
    return judgeWith(
        send,
        [refresh]() -> const RuleStore* {
            if (refresh) refresh();
            return AllowListConfig::instance();
        },
        record);
}

SendJudgement judgeSendUnder(const RuleStore& rules, const SendTexts& send, CheckRecord* record)
{
    return judgeWith(send, [&rules]() -> const RuleStore* { return &rules; }, record);
}
