// quorvex-pattern-probe [--dirty-heap] CASES: compiles and searches every case of the file
// CASES the way the plug-in does (compilePattern, searchPattern) and prints
// one verdict per case, so that the native build and the .exe can be held
// against each other in one process each. A case is a line "PATTERN TEXT",
// both as hexadecimal bytes; the verdict line repeats them and adds
//   match | no-match | error-<code> (the pattern does not compile) | gave-up
// --dirty-heap first fills and frees blocks of many sizes with 0xFF bytes, so
// that what the pattern library allocates next starts out dirty, as it does
// in a mail client's process: no answer may depend on that memory.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "binary_output.h"
#include "pattern.h"

namespace {

bool fromHex(const std::string& hex, std::string& bytes)
{
    if (hex.size() % 2) return false;
    bytes.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        if (std::sscanf(hex.c_str() + i, "%2x", &value) != 1) return false;
        bytes += static_cast<char>(value);
    }
    return true;
}

void dirtyTheHeap()
{
    std::vector<void*> blocks;
    for (std::size_t size = 16; size <= 16384; size += 16) {
        void* block = std::malloc(size);
        if (!block) break;
        std::memset(block, 0xFF, size);
        blocks.push_back(block);
    }
    for (void* block : blocks) std::free(block);
}

}  // namespace

int main(int argc, char** argv)
{
    useBinaryOutput();
    const bool dirty = argc == 3 && std::string(argv[1]) == "--dirty-heap";
    if (argc != 2 && !dirty) {
        std::fprintf(stderr, "usage: quorvex-pattern-probe [--dirty-heap] CASES\n");
        return 1;
    }
    if (dirty) dirtyTheHeap();
    const char* casesPath = argv[argc - 1];
    std::ifstream cases(casesPath, std::ios::binary);
    if (!cases) {
        std::fprintf(stderr, "quorvex-pattern-probe: cannot read %s\n", casesPath);
        return 1;
    }
    std::string line, patternHex, lastPatternHex, source, text;
    std::unique_ptr<const Pattern> pattern;
    std::string compileError;
    unsigned long count = 0;
    while (std::getline(cases, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::size_t blank = line.find(' ');
        patternHex = line.substr(0, blank);
        const std::string textHex = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (!fromHex(patternHex, source) || !fromHex(textHex, text)) {
            std::fprintf(stderr, "quorvex-pattern-probe: line %lu is not two hexadecimal fields\n", count + 1);
            return 1;
        }
        // Cases come grouped by pattern: compile once per group.
        if (count == 0 || patternHex != lastPatternHex) {
            lastPatternHex = patternHex;
            pattern.reset();
            compileError.clear();
            try {
                pattern = compilePattern(source);
            } catch (const boost::regex_error& error) {
                compileError = "error-" + std::to_string(static_cast<int>(error.code()));
            }
        }
        std::string verdict = compileError;
        if (pattern) {
            const PatternSearch search = searchPattern(*pattern, text);
            verdict = search.gaveUp() ? "gave-up" : search.found() ? "match" : "no-match";
        }
        std::printf("%s %s %s\n", patternHex.c_str(), textHex.c_str(), verdict.c_str());
        ++count;
    }
    return count > 0 ? 0 : 1;
}
