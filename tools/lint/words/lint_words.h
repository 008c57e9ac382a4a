// The words of the lint's findings, made once, at the output, in the output's
// encoding: one line of English each, with the configuration's own text
// quoted in that encoding. One function per kind of finding data, so that
// each analysis's words can be checked beside it.
#pragma once

#include <string>

#include "encoding.h"
#include "lint_finding.h"

// The message of `finding`: one line, without path, line number or kind.
std::string lintMessage(const LintFinding& finding, OutputEncoding encoding);

std::string findingWords(const LineFinding& finding, OutputEncoding encoding);
std::string findingWords(const NotAHeaderLine& finding, OutputEncoding encoding);
std::string findingWords(const RepeatedSection& finding, OutputEncoding encoding);
std::string findingWords(const FullWidthLine& finding, OutputEncoding encoding);
std::string findingWords(const FullWidthPattern& finding, OutputEncoding encoding);
std::string findingWords(const FileFinding& finding, OutputEncoding encoding);
std::string findingWords(const AcceptFinding& finding, OutputEncoding encoding);
std::string findingWords(const NeverMatch& finding, OutputEncoding encoding);
std::string findingWords(const GivesUpFinding& finding, OutputEncoding encoding);
std::string findingWords(const ReachFinding& finding, OutputEncoding encoding);
std::string findingWords(const PatternHint& finding, OutputEncoding encoding);
// A class hint's reason, without the pattern it is in.
std::string findingWords(const ClassHint& hint, OutputEncoding encoding);

// The advice on a search that runs away, as it ends a gives-up finding.
std::string runawayAdvice(const RunawayLoop& loop, OutputEncoding encoding);

// `"TEXT"`: configuration bytes quoted for a message.
inline std::string quoted(const std::string& text, OutputEncoding encoding)
{
    return "\"" + quoteForMessage(text, encoding) + "\"";
}
