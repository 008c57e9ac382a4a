// A look-alike is a comment whose first word is within two edits of
// "quorvex-check" and whose next word is within one edit of "accept" (case
// folded): close enough that it can only have been meant as an acceptance,
// far enough from prose ("# run quorvex-check", "except") to leave that be.
#include "accept_comment.h"

#include "edit_distance.h"

namespace {

const char MARK[] = "quorvex-check";
const char WORD[] = "accept";
const std::size_t MARK_EDITS = 2;
const std::size_t WORD_EDITS = 1;
// The full-width colon in Shift_JIS, and in UTF-8 for a file saved so.
const char* const FULL_WIDTH_COLONS[] = {"\x81\x46", "\xEF\xBC\x9A"};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isSeparator(char c)
{
    return isBlank(c) || c == ',' || c == '\r';
}

std::size_t skipBlanks(const std::string& line, std::size_t at)
{
    while (at < line.size() && isBlank(line[at])) ++at;
    return at;
}

// The length of the full-width colon at `at`, or 0.
std::size_t fullWidthColonAt(const std::string& line, std::size_t at)
{
    for (const char* colon : FULL_WIDTH_COLONS) {
        const std::string bytes = colon;
        if (line.compare(at, bytes.size(), bytes) == 0) return bytes.size();
    }
    return 0;
}

// The words from `at` on, split at separators.
std::vector<std::string> words(const std::string& line, std::size_t at)
{
    std::vector<std::string> found;
    while (at < line.size()) {
        while (at < line.size() && isSeparator(line[at])) ++at;
        const std::size_t start = at;
        while (at < line.size() && !isSeparator(line[at])) ++at;
        if (at > start) found.push_back(line.substr(start, at - start));
    }
    return found;
}

AcceptComment lookAlike(AcceptComment::Slip slip, std::string written)
{
    AcceptComment comment;
    comment.form = AcceptComment::Form::LookAlike;
    comment.slip = slip;
    comment.written = std::move(written);
    return comment;
}

}  // namespace

AcceptComment readAcceptComment(const std::string& line)
{
    if (line.empty() || line[0] != '#') return {};
    // The mark: the first word, up to a blank, a colon or a byte past ASCII.
    const std::size_t markStart = skipBlanks(line, 1);
    std::size_t at = markStart;
    const auto inMark = [&line](std::size_t i) {
        const unsigned char byte = static_cast<unsigned char>(line[i]);
        return byte > ' ' && byte < 0x7F && byte != ':' && byte != ',';
    };
    while (at < line.size() && inMark(at)) ++at;
    const std::string mark = line.substr(markStart, at - markStart);
    if (editDistance(asciiLower(mark), MARK) > MARK_EDITS) return {};

    // The first slip found is the one named; the way to write the line
    // fixes every other.
    AcceptComment found;
    if (mark != MARK) found = lookAlike(AcceptComment::Slip::MarkSpelling, mark);
    // The colon after the mark.
    const std::size_t beforeColon = skipBlanks(line, at);
    std::size_t colon = 0;
    AcceptComment::Slip colonSlip = AcceptComment::Slip::None;
    if (at < line.size() && line[at] == ':') {
        colon = 1;
    } else if (beforeColon < line.size() && line[beforeColon] == ':') {
        colon = 1;
        colonSlip = AcceptComment::Slip::BlankBeforeColon;
    } else if ((colon = fullWidthColonAt(line, beforeColon)) != 0) {
        colonSlip = AcceptComment::Slip::FullWidthColon;
    } else {
        colonSlip = AcceptComment::Slip::NoColon;
    }
    if (colonSlip != AcceptComment::Slip::None && found.form == AcceptComment::Form::None) {
        found = lookAlike(colonSlip, "");
    }

    // The word after it, in letters.
    const std::size_t wordStart = skipBlanks(line, colon ? beforeColon + colon : beforeColon);
    std::size_t wordEnd = wordStart;
    while (wordEnd < line.size() && ((line[wordEnd] >= 'a' && line[wordEnd] <= 'z') ||
                                     (line[wordEnd] >= 'A' && line[wordEnd] <= 'Z'))) {
        ++wordEnd;
    }
    const std::string word = line.substr(wordStart, wordEnd - wordStart);
    const std::string folded = asciiLower(word);
    if (word != WORD) {
        // "accepted", "accepts": someone wrote about the tool, not to it.
        if (folded.size() > sizeof WORD - 1 && folded.compare(0, sizeof WORD - 1, WORD) == 0) return {};
        if (editDistance(folded, WORD) > WORD_EDITS) return {};
        if (found.form == AcceptComment::Form::None) found = lookAlike(AcceptComment::Slip::WordSpelling, word);
    }
    if (wordEnd < line.size() && !isSeparator(line[wordEnd]) && found.form == AcceptComment::Form::None) {
        found = lookAlike(AcceptComment::Slip::NoBlankAfterWord, "");
    }
    // The kinds.
    std::size_t kinds = wordEnd;
    if (found.form == AcceptComment::Form::None) {
        found.form = AcceptComment::Form::Acceptance;
    } else {
        // What a slip glued to the word ("accept:any-domain") is no kind.
        while (kinds < line.size() && (line[kinds] == ':' || line[kinds] == '=' || line[kinds] == '-')) ++kinds;
    }
    found.kinds = words(line, kinds);
    return found;
}
