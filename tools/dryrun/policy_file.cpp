// Parse of the policy test file: the encoding guess, the line split, and the
// fields with their entries and escapes, turned into code page 932 bytes.
#include "policy_file.h"

#include <algorithm>

#include "edit_distance.h"
#include "encoding.h"
#include "pattern.h"
#include "text_lines.h"
#include "utf16_file.h"
#include "utf8_file.h"
#include "word_list.h"

const char SET_NEVER[] = "never";
const char SET_ALWAYS[] = "always";

namespace {

const std::string FULL_WIDTH_SPACE = "\xE3\x80\x80";  // what a Japanese IME types as a blank

// The columns of a line: the first word, the sender, the recipient fields at
// their places, then for a send the entries its notice lists. Every column
// after the first field's may be left out.
constexpr std::size_t SENDER_COLUMN = 1;
const std::size_t FIRST_FIELD_COLUMN = RECIPIENT_FIELDS[0].policyColumn;
const std::size_t SET_COLUMNS = RECIPIENT_FIELDS[RECIPIENT_FIELD_COUNT - 1].policyColumn + 1;
const std::size_t LISTED_COLUMN = SET_COLUMNS;
const std::size_t CASE_COLUMNS = LISTED_COLUMN + 1;
const std::size_t MIN_COLUMNS = FIRST_FIELD_COLUMN + 1;

constexpr bool fieldsInColumnOrder()
{
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        if (RECIPIENT_FIELDS[f].policyColumn != SENDER_COLUMN + 1 + f) return false;
    }
    return true;
}
static_assert(fieldsInColumnOrder(), "the recipient fields stand in their columns' order, right after the sender");

const char VERDICT_ALLOWED[] = "allowed";
const char VERDICT_REFUSED[] = "refused";
// Every word a line may start with, in the order a message names them.
const std::vector<std::string> FIRST_WORDS = {VERDICT_ALLOWED, VERDICT_REFUSED, SET_NEVER, SET_ALWAYS};

bool isBlankCharacter(const std::string& c)
{
    return c == " " || c == "\t" || c == FULL_WIDTH_SPACE || c == "\x81\x40";
}

// Walks one line character by character in the file's encoding.
class LineReader {
public:
    LineReader(const std::string& line, bool utf8) : line_(line), utf8_(utf8) {}
    bool atEnd() const { return pos_ >= line_.size(); }
    // The next character as written in the file; empty when the bytes form
    // none (checked by the caller).
    std::string next()
    {
        std::size_t length = 1;
        const unsigned char byte = static_cast<unsigned char>(line_[pos_]);
        if (utf8_) {
            unsigned codePoint;
            length = decodeUtf8(line_, pos_, codePoint);
        } else if (isCp932LeadByte(byte)) {
            length = pos_ + 1 < line_.size() && isCp932TrailByte(static_cast<unsigned char>(line_[pos_ + 1])) ? 2 : 0;
        } else if (byte == 0x80 || byte == 0xA0 || byte >= 0xFD) {
            length = 0;
        }
        if (length == 0) {
            ++pos_;
            return std::string();
        }
        const std::string character = line_.substr(pos_, length);
        pos_ += length;
        return character;
    }

private:
    const std::string& line_;
    bool utf8_;
    std::size_t pos_ = 0;
};

// One entry being built: blanks at either end that were written as they
// are drop away, escaped bytes always stay. It also counts the pieces that
// commas written as they are (outside double quotes, where a display name
// may hold one) cut it into, and which of them hold an "@".
class EntryBuilder {
public:
    void literal(const std::string& bytes, bool blank)
    {
        if (blank && bytes_.empty()) return;
        if (bytes == "\"") quoted_ = !quoted_;
        if (bytes == "@") pieceHasAt_ = true;
        if (bytes == "," && !quoted_) {
            addressPieces_ += pieceHasAt_;
            pieceHasAt_ = false;
        }
        bytes_ += bytes;
        if (!blank) kept_ = bytes_.size();
    }
    void escaped(char byte)
    {
        bytes_ += byte;
        kept_ = bytes_.size();
    }
    // True when commas part the entry into two or more addresses, as in a
    // mail client's "a@x, b@y", where two entries were meant.
    bool joinsAddresses() const { return addressPieces_ + pieceHasAt_ >= 2; }
    std::string finish()
    {
        std::string entry = bytes_.substr(0, kept_);
        *this = EntryBuilder();
        return entry;
    }

private:
    std::string bytes_;
    std::size_t kept_ = 0;
    bool quoted_ = false;
    bool pieceHasAt_ = false;
    std::size_t addressPieces_ = 0;  // pieces before the last comma that hold an "@"
};

// A separator typed in Japanese input mode: the full-width form of the ASCII
// one the file's lines are cut by. No address holds one.
struct FullWidthSeparator {
    const char* utf8;
    const char* shiftJis;
    const char* ascii;
    const char* separates;
};
const FullWidthSeparator FULL_WIDTH_BAR = {"\xEF\xBD\x9C", "\x81\x62", "|", "columns"};
const FullWidthSeparator FULL_WIDTH_SEMICOLON = {"\xEF\xBC\x9B", "\x81\x47", ";", "entries"};

bool isSeparator(const std::string& character, bool utf8, const FullWidthSeparator& separator)
{
    return character == (utf8 ? separator.utf8 : separator.shiftJis);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string hexByte(char byte)
{
    static const char HEX[] = "0123456789ABCDEF";
    const unsigned char value = static_cast<unsigned char>(byte);
    return std::string("0x") + HEX[value >> 4] + HEX[value & 0x0F];
}

// The reason for a full-width separator, with its escape for a text that
// must hold the character itself.
std::string fullWidthReason(const FullWidthSeparator& separator)
{
    const std::string bytes = hexByte(separator.shiftJis[0]) + " " + hexByte(separator.shiftJis[1]);
    const std::string escape = "\\x" + bytes.substr(2, 2) + "\\x" + bytes.substr(7, 2);
    return std::string("has a full-width \"") + separator.utf8 + "\" (" + bytes + ") where the ASCII \"" +
           separator.ascii + "\" separates " + separator.separates + ", typed in Japanese input mode; type the ASCII \"" +
           separator.ascii + "\" instead (write " + escape + " if a text must hold the full-width one)";
}

// True when the line holds a full-width "|" anywhere.
bool holdsFullWidthBar(const std::string& line, bool utf8)
{
    LineReader reader(line, utf8);
    while (!reader.atEnd()) {
        if (isSeparator(reader.next(), utf8, FULL_WIDTH_BAR)) return true;
    }
    return false;
}

// The fields of one line, each a list of entries of code page 932 bytes.
// The sender field (the second) is one text: ";" is a plain character there.
// In the columns of a line over sets (`patterns`) a backslash keeps its
// meaning in the pattern, except before "|" and ";", which it makes part of
// the pattern instead of separators. `glued` gets the columns whose "|"
// stands between two characters that are no blank and no "|" (in "a|b",
// the column of "b").
bool splitFields(const std::string& line, bool utf8, bool patterns, std::vector<std::vector<std::string>>& fields,
                 std::string& reason, std::vector<std::size_t>& glued)
{
    fields.assign(1, {});
    glued.clear();
    EntryBuilder entry;
    LineReader reader(line, utf8);
    // What the character before the one read was: a bar opening a column
    // after text is glued when text follows it too.
    enum class Before { Start, Blank, Bar, GluedBar, Text } before = Before::Start;
    // Past the sender, a column holds entries (or patterns) that ";" separates.
    const auto entryColumn = [&] { return fields.size() > 2; };
    const auto endEntry = [&] {
        const bool joined = !patterns && entryColumn() && entry.joinsAddresses();
        std::string text = entry.finish();
        if (joined) {
            reason = "the entry \"" + cp932ToUtf8(text) + "\" reads as two addresses joined by \",\"; entries are"
                     " separated by \";\" (write \\x2C if an entry must hold the comma)";
            return false;
        }
        if (!text.empty()) fields.back().push_back(text);
        return true;
    };
    while (!reader.atEnd()) {
        const std::string c = reader.next();
        if (c.empty()) {
            reason = std::string("the line is not valid ") + (utf8 ? "UTF-8" : "Shift_JIS");
            return false;
        }
        const bool blank = isBlankCharacter(c);
        if (before == Before::GluedBar && !blank && c != "|") glued.push_back(fields.size() - 1);
        if (c == "|") {
            before = before == Before::Text ? Before::GluedBar : Before::Bar;
        } else {
            before = blank ? Before::Blank : Before::Text;
        }
        if (c.size() == 1 && (static_cast<unsigned char>(c[0]) < 0x20 || c[0] == 0x7F) && c != "\t") {
            // A raw control byte is an editor's accident more often than an entry's
            // byte; taken as text it could join what was meant as two cases.
            reason = "holds the control byte " + hexByte(c[0]) + "; write \\x" + hexByte(c[0]).substr(2) +
                     " if an entry must carry it";
            return false;
        }
        if (entryColumn() && isSeparator(c, utf8, FULL_WIDTH_SEMICOLON)) {
            reason = fullWidthReason(FULL_WIDTH_SEMICOLON);
            return false;
        }
        if (c == "|") {
            if (!endEntry()) return false;
            fields.emplace_back();
        } else if (c == ";" && fields.size() != 2) {
            if (!endEntry()) return false;
        } else if (c == "\\" && patterns) {
            const bool last = reader.atEnd();
            const std::string escape = last ? std::string() : reader.next();
            if (escape.empty() && !last) {
                reason = std::string("the line is not valid ") + (utf8 ? "UTF-8" : "Shift_JIS");
                return false;
            }
            if (escape == "|" || escape == ";") {
                entry.escaped(escape[0]);
                continue;
            }
            entry.literal(c, false);
            std::string bytes = escape;
            if (utf8 && !utf8ToCp932(escape, bytes)) {
                reason = "\"" + escape + "\" has no Shift_JIS form, so no send can carry it";
                return false;
            }
            entry.literal(bytes, false);
        } else if (c == "\\") {
            const std::string escape = reader.atEnd() ? std::string() : reader.next();
            if (escape == "|" || escape == ";" || escape == "\\") {
                entry.escaped(escape[0]);
            } else if (escape == "n" || escape == "r" || escape == "t") {
                entry.escaped(escape == "n" ? '\n' : escape == "r" ? '\r' : '\t');
            } else if (escape == "x") {
                const std::string high = reader.atEnd() ? std::string() : reader.next();
                const std::string low = reader.atEnd() ? std::string() : reader.next();
                if (high.size() != 1 || low.size() != 1 || hexValue(high[0]) < 0 || hexValue(low[0]) < 0) {
                    reason = "\\x must be followed by two hexadecimal digits";
                    return false;
                }
                entry.escaped(static_cast<char>(hexValue(high[0]) * 16 + hexValue(low[0])));
            } else {
                reason = "unknown escape \"\\" + (utf8 ? escape : cp932ToUtf8(escape)) +
                         "\" (write \\\\ for a backslash; the escapes are \\| \\; \\\\ \\n \\r \\t \\xHH)";
                return false;
            }
        } else {
            std::string bytes = c;
            if (utf8 && !utf8ToCp932(c, bytes)) {
                reason = "\"" + c + "\" has no Shift_JIS form, so no send can carry it (write \\xHH for a byte)";
                return false;
            }
            entry.literal(bytes, blank);
        }
    }
    return endEntry();
}

std::string joinEntries(const std::vector<std::string>& entries)
{
    std::string field;
    for (const std::string& entry : entries) field += entry + "\n";
    if (!field.empty()) field.pop_back();
    return field;
}

// A small count as a word, as the messages say it.
std::string countWord(std::size_t count)
{
    static const char* const WORDS[] = {"no", "one", "two", "three", "four", "five"};
    return count < sizeof WORDS / sizeof WORDS[0] ? WORDS[count] : std::to_string(count);
}

// "FIRST | SENDER | TO | CC | BCC", with "| LISTED" for a send, and which
// columns may be left out.
std::string columnLayout(const std::string& first, std::size_t columns)
{
    std::string layout = first + " | SENDER";
    for (const RecipientField& field : RECIPIENT_FIELDS) layout += std::string(" | ") + field.key;
    if (columns > SET_COLUMNS) layout += " | LISTED";
    return layout + ", the last " + countWord(columns - MIN_COLUMNS) + " optional";
}

// The reason for a line of `fields.size()` columns outside MIN_COLUMNS to
// `columns`. One column short of the least, the sender is most likely what
// was left out: what the second column holds was meant for the first field.
std::string columnCountReason(const std::vector<std::vector<std::string>>& fields, const std::string& kind,
                              const std::string& first, std::size_t columns)
{
    std::string reason = "has " + std::to_string(fields.size()) + " fields; " + kind + " is " +
                         columnLayout(first, columns);
    if (fields.size() == MIN_COLUMNS - 1 && !fields[SENDER_COLUMN].empty()) {
        const std::string text = cp932ToUtf8(joinEntries(fields[SENDER_COLUMN]));
        const bool overSets = columns == SET_COLUMNS;
        reason += "; if \"" + text + "\" is meant for " + RECIPIENT_FIELDS[0].key +
                  ", the SENDER column before it is missing: write \"" + cp932ToUtf8(joinEntries(fields[0])) +
                  " | | " + text + "\" for " + (overSets ? "every sender" : "an empty sender");
    }
    return reason;
}

bool parseCase(const std::vector<std::vector<std::string>>& fields, PolicyCase& policyCase, std::string& reason)
{
    const std::string verdict = joinEntries(fields[0]);
    if (fields.size() < MIN_COLUMNS || fields.size() > CASE_COLUMNS) {
        reason = columnCountReason(fields, "a case", "VERDICT", CASE_COLUMNS);
        return false;
    }
    if (verdict != VERDICT_ALLOWED && verdict != VERDICT_REFUSED) {
        reason = "the verdict must be \"allowed\" or \"refused\", not \"" + cp932ToUtf8(verdict) + "\"";
        return false;
    }
    policyCase.wantAllowed = verdict == VERDICT_ALLOWED;
    policyCase.send.from = joinEntries(fields[SENDER_COLUMN]);
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        const std::size_t column = RECIPIENT_FIELDS[f].policyColumn;
        if (fields.size() > column) policyCase.send.fields[f] = joinEntries(fields[column]);
    }
    if (fields.size() > LISTED_COLUMN && !fields[LISTED_COLUMN].empty()) {
        if (policyCase.wantAllowed) {
            reason = "lists refused entries for a send that must be allowed";
            return false;
        }
        policyCase.listedGiven = true;
        policyCase.listed = fields[LISTED_COLUMN];
    }
    return true;
}

enum class LineKind { Send, OverSets, Unreadable };

// The first column as written, without the blanks around it, in UTF-8.
std::string firstColumn(const std::string& line, bool utf8)
{
    std::string column;
    std::size_t kept = 0;
    LineReader reader(line, utf8);
    while (!reader.atEnd()) {
        const std::string c = reader.next();
        if (c.empty() || c == "|") break;
        if (column.empty() && isBlankCharacter(c)) continue;
        column += c;
        if (!isBlankCharacter(c)) kept = column.size();
    }
    column.resize(kept);
    return utf8 ? column : cp932ToUtf8(column);
}

// What a line is, by its first word, read before anything else on it: the
// rest of a send's line and of a line over sets is read by other rules (a
// backslash is an escape in one, the pattern's own in the other), so a
// first word written wrong is named as such, with the word probably meant,
// and nothing after it is read.
LineKind lineKind(const std::string& line, bool utf8, std::string& reason)
{
    const std::string column = firstColumn(line, utf8);
    if (column == VERDICT_ALLOWED || column == VERDICT_REFUSED) return LineKind::Send;
    if (column == SET_NEVER || column == SET_ALWAYS) return LineKind::OverSets;
    // The count of columns, and the full-width bar, say what went wrong there.
    if (holdsFullWidthBar(line, utf8)) return LineKind::Send;
    const std::string word = column.substr(0, column.find_first_of(" \t,;:"));
    const std::string folded = asciiLower(word);
    const std::optional<NearestChoice> nearest = nearestChoice(folded, FIRST_WORDS);
    const bool near = nearest && slipOfTheHand(folded, nearest->distance);
    const std::string meant = near ? FIRST_WORDS[nearest->index] : std::string();
    if (word != column && near) {
        reason = "the first column \"" + column + "\" holds more than the word \"" + word +
                 "\"; columns are separated by \"|\"" + (word == meant ? "" : " (did you mean \"" + meant + "\"?)");
    } else if (near) {
        std::vector<std::string> words;
        for (const std::string& first : FIRST_WORDS) words.push_back("\"" + first + "\"");
        reason = "the first word must be " + choiceList(words) + ", not \"" + column + "\"; did you mean \"" + meant +
                 "\"?";
    } else {
        reason = "the verdict must be \"allowed\" or \"refused\", not \"" + column + "\"";
    }
    return LineKind::Unreadable;
}

// A "|" with text on both sides between two columns of patterns is most
// likely a pattern's own "|" (an alternation) that lost its backslash:
// read as a separator, it moves half the pattern into the next field.
bool gluedBarReason(const std::vector<std::vector<std::string>>& fields, const std::vector<std::size_t>& glued,
                    std::string& reason)
{
    for (const std::size_t column : glued) {
        if (column <= FIRST_FIELD_COLUMN || column >= SET_COLUMNS) continue;
        if (fields[column - 1].empty() || fields[column].empty()) continue;
        const std::string left = cp932ToUtf8(fields[column - 1].back());
        const std::string right = cp932ToUtf8(fields[column].front());
        const std::size_t field = column - FIRST_FIELD_COLUMN;
        reason = "the \"|\" in \"" + left + "|" + right + "\" has no blank on either side, yet it separates columns: \"" +
                 left + "\" is read for " + RECIPIENT_FIELDS[field - 1].key + " and \"" + right + "\" for " +
                 RECIPIENT_FIELDS[field].key + "; write \"\\|\" for a pattern's own \"|\" (and put blanks around a"
                 " \"|\" that separates columns)";
        return true;
    }
    return false;
}

bool checkPattern(const std::string& pattern, std::string& reason)
{
    try {
        compilePattern(pattern);
        return true;
    } catch (const std::exception& error) {
        reason = "the pattern \"" + cp932ToUtf8(pattern) + "\" does not compile: " + error.what();
        return false;
    }
}

bool parseSetLine(const std::vector<std::vector<std::string>>& fields, PolicySetLine& set, std::string& reason)
{
    if (fields.size() < MIN_COLUMNS || fields.size() > SET_COLUMNS) {
        reason = columnCountReason(fields, "a line over sets", joinEntries(fields[0]), SET_COLUMNS);
        return false;
    }
    set.never = joinEntries(fields[0]) == SET_NEVER;
    std::string sender = joinEntries(fields[SENDER_COLUMN]);
    set.senderIsSection = sender.size() >= 2 && sender.front() == '[' && sender.back() == ']';
    set.sender = set.senderIsSection ? sender.substr(1, sender.size() - 2) : sender;
    if (!checkPattern(set.sender, reason)) return false;
    bool any = false;
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        const std::size_t column = RECIPIENT_FIELDS[f].policyColumn;
        if (fields.size() <= column) continue;
        for (const std::string& pattern : fields[column]) {
            if (!checkPattern(pattern, reason)) return false;
            set.patterns[f].push_back(pattern);
            any = true;
        }
    }
    if (!any) {
        std::vector<std::string> keys;
        for (const RecipientField& field : RECIPIENT_FIELDS) keys.push_back(field.key);
        reason = "names no entry pattern: write one in the " + choiceList(keys) + " column";
        return false;
    }
    return true;
}

}  // namespace

bool parsePolicyFile(const std::string& bytes, std::vector<PolicyCase>& cases, std::vector<PolicyFileError>& errors,
                     std::vector<PolicySetLine>* sets)
{
    cases.clear();
    errors.clear();
    if (sets) sets->clear();
    // Notepad's "Unicode" is read as the UTF-8 it converts to.
    const bool utf16 = looksLikeUtf16(bytes);
    std::string text = utf16 ? utf16ToUtf8(bytes) : bytes;
    const bool bom = text.compare(0, 3, UTF8_BOM) == 0;
    if (bom) text.erase(0, 3);
    const bool utf8 = utf16 || bom || isValidUtf8(text);

    int number = 0;
    forEachFileLine(text, [&](const std::string& line) {
        ++number;
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') return true;

        std::string reason;
        const LineKind kind = lineKind(line, utf8, reason);
        if (kind == LineKind::Unreadable) {
            errors.push_back({number, reason});
            return true;
        }
        const bool overSets = kind == LineKind::OverSets;
        std::vector<std::vector<std::string>> fields;
        std::vector<std::size_t> glued;
        PolicyCase policyCase;
        PolicySetLine set;
        policyCase.line = set.line = number;
        bool read = splitFields(line, utf8, overSets, fields, reason, glued) &&
                    !(overSets && gluedBarReason(fields, glued, reason)) &&
                    (overSets ? parseSetLine(fields, set, reason) : parseCase(fields, policyCase, reason));
        // A full-width "|" is most often why a line has too few columns, and
        // where it reads, it leaves a column holding the next one's text.
        if (holdsFullWidthBar(line, utf8)) {
            reason = read ? fullWidthReason(FULL_WIDTH_BAR) : reason + "; it " + fullWidthReason(FULL_WIDTH_BAR);
            read = false;
        }
        if (!read) {
            errors.push_back({number, reason});
        } else if (!overSets) {
            cases.push_back(policyCase);
        } else if (sets) {
            sets->push_back(set);
        }
        return true;
    });
    return errors.empty();
}
