// The one evaluation of a send: the default rules first, then the sender
// sections whose pattern is found in the sender text. It returns the verdict
// as a value and writes nothing else, save the record when one is asked for.
#pragma once

#include <string>
#include <vector>

#include "check_verdict.h"
#include "rule_store.h"
#include "send_texts.h"

struct CheckRecord;

// The verdict on `send` under `rules`. A search that the pattern library
// gives up on counts as "not found" for its pattern; a refusal reached past
// such a search lists nothing (the notice shows the general text), since a
// match it hid could have changed which entries are named. With `record`,
// the same evaluation also fills it with its reasons. May throw when memory
// runs out.
CheckVerdict evaluateRecipients(const RuleStore& rules, const SendTexts& send, CheckRecord* record = nullptr);

// The sections whose sender pattern the check finds in `from`, in the order
// it visits them; a sender pattern whose search gives up selects nothing.
std::vector<const SenderRule*> selectingSections(const RuleStore& rules, const std::string& from);
