// Fuzz target: a fuzzed configuration and four fuzzed texts through the
// whole send check. A search the pattern library gives up on counts as "not
// found", in the check and in the rules written entry by entry alike.
// Checked besides the sanitizers: a verdict and its notice agree, every
// listed name is an entry of a field, the check never allows a send that the
// rules, applied entry by entry, refuse, keeping a record of the reasons
// changes neither the verdict nor the notice, and the plug-in's
// checkRecipients shows the notice of that verdict and leaves no name behind.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "allow_list_config.h"
#include "check_record.h"
#include "config_parse.h"
#include "fuzz_support.h"
#include "recipient_check.h"
#include "recipient_fields.h"
#include "rejection_notice.h"
#include "send_evaluation.h"

namespace {

// A search that gives up counts as "not found", and the next rule is tried.
bool allowedBy(const PatternList& list, const std::string& entry)
{
    for (const PatternRule& rule : list) {
        if (searchPattern(*rule.pattern, entry).found()) return true;
    }
    return false;
}

const PatternList& ownList(const RuleSet& rules, int field)
{
    return rules.*RECIPIENT_FIELDS[field].own;
}

// A sender pattern whose search gives up selects nothing.
bool senderFound(const SenderRule& section, const std::string& from)
{
    return searchPattern(*section.sender, from).found();
}

// The rules in plain words: allowed when the default rules allow every entry
// of every field, or when one found section allows every entry they left.
bool allowedEntryByEntry(const AllowListConfig& config, const CheckInput& in)
{
    std::vector<std::string> left[3];
    const std::string* fields[3] = {&in.to, &in.cc, &in.bcc};
    bool all = true;
    for (int f = 0; f < 3; ++f) {
        for (const std::string& e : entriesOf(*fields[f])) {
            const bool ok = config.defaultRules &&
                            (allowedBy(config.defaultRules->all, e) || allowedBy(ownList(*config.defaultRules, f), e));
            if (!ok) {
                left[f].push_back(e);
                all = false;
            }
        }
    }
    if (all && config.defaultRules) return true;
    for (const SenderRule& section : config.senderRules) {
        if (!senderFound(section, in.from)) continue;
        bool sectionAllows = true;
        for (int f = 0; f < 3 && sectionAllows; ++f) {
            for (const std::string& e : left[f]) {
                if (!allowedBy(section.rules->all, e) && !allowedBy(ownList(*section.rules, f), e)) {
                    sectionAllows = false;
                    break;
                }
            }
        }
        if (sectionAllows) return true;
    }
    return false;
}

// A field that holds text but no entry (only line feeds) is judged by the
// check more strictly than entry by entry: it can refuse, never allow more.
bool hasEntrylessText(const CheckInput& in)
{
    for (const std::string* f : {&in.to, &in.cc, &in.bcc}) {
        if (!f->empty() && entriesOf(*f).empty()) return true;
    }
    return false;
}

void checkNotice(const AllowListConfig& config, const CheckInput& in, const std::string& text)
{
    if (text == NOTICE_GENERIC_TEXT) return;
    const std::string prefix = NOTICE_LIST_PREFIX;
    const std::string tail = std::string(NOTICE_LIST_SUFFIX) + NOTICE_ADVICE;
    if (text.size() < prefix.size() + tail.size() || text.compare(0, prefix.size(), prefix) != 0 ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0) {
        fuzzFailure("notice text is neither the general text nor a listing", text);
    }
    const std::string listed = text.substr(prefix.size(), text.size() - prefix.size() - tail.size());
    if (listed.empty() || listed.back() != '\n') fuzzFailure("listed names do not end with a line feed", listed);

    std::vector<std::string> known;
    for (const std::string* f : {&in.to, &in.cc, &in.bcc}) {
        for (const std::string& e : entriesOf(*f)) known.push_back(e);
    }
    std::size_t names = 0, found = 0;
    std::size_t start = 0;
    while (start < listed.size()) {
        const std::size_t stop = listed.find('\n', start);
        const std::string name = listed.substr(start, stop - start);
        start = stop + 1;
        ++names;
        bool isEntry = false;
        for (const std::string& e : known) isEntry = isEntry || e == name;
        if (!isEntry) fuzzFailure("notice names something that is no entry of a field", name);
    }
    for (const SenderRule& section : config.senderRules) found += senderFound(section, in.from) ? 1 : 0;
    if (names > found) fuzzFailure("notice names more entries than there are found sections", listed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CheckInput in = splitCheckInput(data, size);
    // The process-wide configuration, which the plug-in's check reads; it
    // has no file, so the check's reload finds nothing to read.
    AllowListConfig& config = *AllowListConfig::instance();
    config.clear();
    parseConfig(in.config, config);
    const SendTexts send{in.from, {in.to, in.cc, in.bcc}};

    CheckVerdict verdict;
    try {
        verdict = evaluateRecipients(config, send);
    } catch (const std::exception&) {
        return 0;  // memory ran out: the plug-in refuses such a send
    }
    const bool allowed = verdict.allowed;
    if (allowed && !verdict.listed.empty()) fuzzFailure("allowed send that lists names");
    if (!verdict.gaveUp.empty() && !verdict.listed.empty()) fuzzFailure("names listed past a search that gave up");
    const std::string notice = buildNoticeText(listedEntriesText(verdict.listed));
    if (!allowed) checkNotice(config, in, notice);

    CheckRecord record;
    const CheckVerdict recorded = evaluateRecipients(config, send, &record);
    if (recorded.allowed != allowed) fuzzFailure("keeping a record changed the verdict");
    if (recorded.listed != verdict.listed) fuzzFailure("keeping a record changed the notice");
    if (recorded.gaveUp.size() != verdict.gaveUp.size()) fuzzFailure("keeping a record changed the searches told");

    // The plug-in's check: a send without recipients goes out unchecked;
    // any other shows the notice of the verdict, once, and empties its list.
    const bool hasRecipient = !in.to.empty() || !in.cc.empty() || !in.bcc.empty();
    {
        NoticeLog log;
        const bool checked = checkRecipients(in.from, in.to, in.cc, in.bcc);
        if (checked != (allowed || !hasRecipient)) fuzzFailure("the plug-in's check gave another verdict");
        if (checked != log.notices.empty()) fuzzFailure("a notice does not match the verdict");
        if (!checked && (log.notices[0].text != notice || log.notices[0].caption != NOTICE_CAPTION)) {
            fuzzFailure("the plug-in's notice is not the verdict's", log.notices[0].text);
        }
        if (!rejectedAddresses.empty()) fuzzFailure("refused names left over after the check", rejectedAddresses);
    }

    bool plain = false;
    try {
        plain = allowedEntryByEntry(config, in);
    } catch (const std::exception&) {
        return 0;
    }
    if (allowed && !plain) fuzzFailure("check allowed a send that the rules refuse entry by entry");
    if (!allowed && plain && !hasEntrylessText(in)) fuzzFailure("check refused a send that the rules allow");
    return 0;
}
