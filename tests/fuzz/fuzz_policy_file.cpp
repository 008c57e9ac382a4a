// Fuzz target: random bytes as a policy test file for quorvex-check --test.
// Besides the sanitizers' findings, every line that is neither blank nor a
// comment must give one case, one line over sets or one refusal, in file
// order, and no case may hold a line end the line did not write as an
// escape. The lines are cut here by a reading of the target's own, not by
// the tool's line reader.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "policy_file.h"
#include "utf16_file.h"

namespace {

// The file's lines, numbered from 1 (index 0 unused): LF, CR LF and a lone
// CR each end one; a byte-order mark before the first is not part of it. A
// UTF-16 file's lines are those of its text.
std::vector<std::string> fileLines(std::string bytes)
{
    if (looksLikeUtf16(bytes)) bytes = utf16ToUtf8(bytes);
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    std::vector<std::string> lines(1);
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            line += c;
            open = true;
            continue;
        }
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        lines.push_back(line);
        line.clear();
        open = false;
    }
    if (open) lines.push_back(line);
    return lines;
}

bool holdsCase(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string::npos && line[first] != '#';
}

bool holdsLineEnd(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

void checkCase(const PolicyCase& policyCase, const std::string& line)
{
    if (!holdsCase(line)) fuzzFailure("case read from a blank or comment line", line);
    // Escapes are the only way a line can write a CR or LF into a text; the
    // entries of one field are joined by LF, one fewer than there are.
    if (line.find('\\') != std::string::npos) return;
    const Send& send = policyCase.send;
    if (holdsLineEnd(send.from)) fuzzFailure("sender text holds a line end its line did not write", line);
    std::size_t separators = 0;
    for (char c : line) separators += c == ';';
    for (const std::string& field : send.fields) {
        if (field.find('\r') != std::string::npos) fuzzFailure("a field holds a CR its line did not write", line);
        std::size_t joins = 0;
        for (char c : field) joins += c == '\n';
        if (joins > separators) fuzzFailure("a field holds more entries than its line separates", line);
    }
    for (const std::string& entry : policyCase.listed) {
        if (holdsLineEnd(entry)) fuzzFailure("a listed entry holds a line end its line did not write", line);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = fileLines(bytes);

    std::vector<PolicyCase> cases;
    std::vector<PolicySetLine> sets;
    std::vector<PolicyFileError> errors;
    const bool read = parsePolicyFile(bytes, cases, errors, &sets);

    int previous = 0;
    for (const PolicyCase& policyCase : cases) {
        if (policyCase.line <= previous) fuzzFailure("cases out of file order, or two from one line");
        if (static_cast<std::size_t>(policyCase.line) >= lines.size()) fuzzFailure("case line number out of range");
        previous = policyCase.line;
        checkCase(policyCase, lines[static_cast<std::size_t>(policyCase.line)]);
    }
    for (const PolicySetLine& set : sets) {
        if (set.line < 1 || static_cast<std::size_t>(set.line) >= lines.size() ||
            !holdsCase(lines[static_cast<std::size_t>(set.line)])) {
            fuzzFailure("a line over sets read from a blank, comment or missing line");
        }
    }
    previous = 0;
    for (const PolicyFileError& error : errors) {
        if (error.line <= previous || static_cast<std::size_t>(error.line) >= lines.size()) {
            fuzzFailure("refusals out of file order, or naming a line out of range");
        }
        previous = error.line;
        if (!holdsCase(lines[static_cast<std::size_t>(error.line)])) {
            fuzzFailure("refusal names a blank or comment line", lines[static_cast<std::size_t>(error.line)]);
        }
        if (error.reason.empty()) fuzzFailure("refusal without a reason");
    }
    if (read != errors.empty()) fuzzFailure("the result disagrees with the refusals");
    // Every line that holds something is a case, a line over sets or a
    // refusal, and only one of them.
    std::size_t caseLines = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) caseLines += holdsCase(lines[i]);
    if (caseLines != cases.size() + sets.size() + errors.size()) {
        fuzzFailure("the cases, lines over sets and refusals differ from the lines that hold one");
    }

    std::vector<PolicyCase> again;
    std::vector<PolicyFileError> againErrors;
    if (parsePolicyFile(bytes, again, againErrors) != read || again.size() != cases.size() ||
        againErrors.size() != errors.size() ||
        !std::equal(errors.begin(), errors.end(), againErrors.begin(),
                    [](const PolicyFileError& a, const PolicyFileError& b) { return a.line == b.line; })) {
        fuzzFailure("two reads of the same bytes differ");
    }
    return 0;
}
