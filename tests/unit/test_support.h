// Helpers shared by the unit tests (and the fuzz targets, so no test
// framework here): temporary files, a configuration parsed from text and
// described as text, the evaluation of a send of four texts, and a catcher
// for the rejection notice.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "allow_list_config.h"
#include "config_parse.h"
#include "platform.h"
#include "rejection_notice.h"
#include "send_evaluation.h"

namespace testing_support {

// A directory of its own under /tmp, removed with its files at the end.
class TempDir {
public:
    TempDir()
    {
        char name[] = "/tmp/quorvex-test-XXXXXX";
        path_ = mkdtemp(name);
    }
    ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Sets the file's modification time to `seconds` since the epoch.
inline void setWriteTime(const std::string& path, long seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Parses configuration text into `store`, which is emptied first; the rules
// keep their texts, so that tests can name them.
inline void parseText(RuleStore& store, const std::string& text)
{
    store.clear();
    parseConfig(text, store, nullptr, RuleTexts::Keep);
}

// The verdict on a send of the four texts under `rules`.
inline CheckVerdict evaluate(const RuleStore& rules, const std::string& from, const std::string& to,
                             const std::string& cc = "", const std::string& bcc = "", CheckRecord* record = nullptr)
{
    return evaluateRecipients(rules, SendTexts{from, {to, cc, bcc}}, record);
}

// Holds configuration text in the process-wide configuration, which the
// plug-in's check reads, and empties it again when it goes. There is no file
// behind it: the reload that the check makes first finds nothing to read.
class ProcessWideRules {
public:
    explicit ProcessWideRules(const std::string& text = "") : config_(*AllowListConfig::instance())
    {
        config_.path.clear();
        config_.fileFound = false;
        hold(text);
    }
    ~ProcessWideRules() { config_.clear(); }
    ProcessWideRules(const ProcessWideRules&) = delete;
    ProcessWideRules& operator=(const ProcessWideRules&) = delete;

    void hold(const std::string& text) { parseText(config_, text); }

private:
    AllowListConfig& config_;
};

// What the notice of a verdict shows: "" for an allowed send, "GENERAL" for
// the general text, else the listed entries each followed by a line feed.
inline std::string noticeOf(const CheckVerdict& verdict)
{
    if (verdict.allowed) return "";
    return verdict.listed.empty() ? "GENERAL" : listedEntriesText(verdict.listed);
}

// The whole store as one comparable text: every section's name and header
// line, every rule's line and source, list by list in file order.
inline std::string describe(const RuleStore& config)
{
    std::string out;
    auto list = [&out](const PatternList& rules) {
        out += '{';
        for (const PatternRule& rule : rules) out += std::to_string(rule.line) + ':' + rule.source + '\0';
        out += '}';
    };
    auto ruleSet = [&list](const RuleSet& rules) {
        list(rules.all);
        list(rules.to);
        list(rules.cc);
        list(rules.bcc);
    };
    if (config.defaultRules) ruleSet(*config.defaultRules);
    for (const SenderRule& section : config.senderRules) {
        out += '[' + std::to_string(section.line) + ':' + section.name + ']';
        ruleSet(*section.rules);
    }
    return out;
}

inline std::vector<std::string> sources(const PatternList& list)
{
    std::vector<std::string> out;
    for (const PatternRule& rule : list) out.push_back(rule.source);
    return out;
}

// Collects every notice shown while it lives instead of showing it.
class NoticeCatcher {
public:
    NoticeCatcher()
    {
        setNoticeReceiver([this](const std::string& text, const std::string& caption) {
            texts.push_back(text);
            captions.push_back(caption);
        });
    }
    ~NoticeCatcher() { setNoticeReceiver(nullptr); }
    std::vector<std::string> texts;
    std::vector<std::string> captions;
};

}  // namespace testing_support
