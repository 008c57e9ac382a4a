// The one place a finding becomes words: each kind of data has its words
// beside the others of its kind (line_words, file_words, accept_words,
// search_words, reach_words, hint_words); this file picks them.
#include "lint_words.h"

std::string lintMessage(const LintFinding& finding, OutputEncoding encoding)
{
    std::string text = std::visit([encoding](const auto& data) { return findingWords(data, encoding); }, finding.data);
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';  // one finding, one line, whatever a library message holds
    }
    return text;
}
