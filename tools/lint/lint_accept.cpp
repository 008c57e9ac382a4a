// The acceptances are read from the lines as the plug-in numbers them (up to
// a Ctrl-Z byte, lines ending at LF). Kinds are separated by blanks or
// commas; the words "quorvex-check:" and "accept" are spelt exactly, so that
// an ordinary comment is never taken for one.
#include "lint_accept.h"

#include <algorithm>
#include <map>

#include "text_lines.h"

namespace {

const char ACCEPT_MARK[] = "quorvex-check:";
const char ACCEPT_WORD[] = "accept";

bool isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '\r';
}

// The kinds named by `line` when it is an acceptance; false when it is not one.
bool readAcceptance(const std::string& line, std::vector<std::string>& kinds)
{
    kinds.clear();
    if (line.empty() || line[0] != '#') return false;
    std::size_t at = line.find_first_not_of(" \t", 1);
    if (at == std::string::npos || line.compare(at, sizeof ACCEPT_MARK - 1, ACCEPT_MARK) != 0) return false;
    at = line.find_first_not_of(" \t", at + sizeof ACCEPT_MARK - 1);
    if (at == std::string::npos || line.compare(at, sizeof ACCEPT_WORD - 1, ACCEPT_WORD) != 0) return false;
    at += sizeof ACCEPT_WORD - 1;
    if (at < line.size() && !isSeparator(line[at])) return false;  // "accepted", "accepts"
    while (at < line.size()) {
        while (at < line.size() && isSeparator(line[at])) ++at;
        const std::size_t start = at;
        while (at < line.size() && !isSeparator(line[at])) ++at;
        if (at > start) kinds.push_back(line.substr(start, at - start));
    }
    return true;
}

struct Acceptance {
    std::vector<std::string> kinds;
    std::vector<bool> used;
};

}  // namespace

std::vector<LintMessage> applyAcceptances(const std::string& bytes, std::vector<LintMessage> findings,
                                          OutputEncoding encoding)
{
    std::map<unsigned, Acceptance> acceptances;  // by the line they stand on
    unsigned number = 0;
    std::vector<std::string> kinds;
    forEachLine(bytes.substr(0, bytes.find('\x1a')), ZeroLengthLines::Visit, [&](const std::string& line) {
        ++number;
        if (readAcceptance(line, kinds)) acceptances[number] = Acceptance{kinds, std::vector<bool>(kinds.size())};
        return true;
    });

    std::vector<LintMessage> kept;
    for (LintMessage& finding : findings) {
        bool accepted = false;
        const auto above = acceptances.find(finding.line - 1);
        if (finding.line > 1 && above != acceptances.end()) {
            Acceptance& acceptance = above->second;
            for (std::size_t i = 0; i < acceptance.kinds.size(); ++i) {
                if (acceptance.kinds[i] != finding.kind) continue;
                acceptance.used[i] = true;
                accepted = true;
            }
        }
        if (!accepted) kept.push_back(std::move(finding));
    }

    for (const auto& entry : acceptances) {
        const unsigned line = entry.first;
        const Acceptance& acceptance = entry.second;
        if (acceptance.kinds.empty()) {
            kept.push_back(LintMessage{line, "this acceptance names no finding; write the name in brackets at the end"
                                             " of the finding after \"accept\", or remove the line",
                                       "unused-accept"});
        }
        for (std::size_t i = 0; i < acceptance.kinds.size(); ++i) {
            if (acceptance.used[i]) continue;
            const std::string kind = quoteForMessage(acceptance.kinds[i], encoding);
            kept.push_back(LintMessage{line, "\"accept " + kind + "\" accepts nothing: line " + std::to_string(line + 1) +
                                                 " has no finding [" + kind + "]; remove it, or correct the name",
                                       "unused-accept"});
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const LintMessage& a, const LintMessage& b) { return a.line < b.line; });
    return kept;
}
