// The floor for one dry run of quorvex-check: the bare compile-and-search
// loop over the same files. bench/report runs quorvex-check and this loop
// under callgrind and divides their instruction counts.
//   quorvex_dry_run_probe prepare DIR   writes the sends and prints, one per
//                                       line, "NAME CONFIG TO_FILE", then
//                                       "tool PATH" (the quorvex-check to run)
//   quorvex_dry_run_probe bare CONFIG TO_FILE
//                                       compiles the ALL and TO values of
//                                       CONFIG and judges every entry of
//                                       TO_FILE: ALL first, then TO
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pattern.h"
#include "workload.h"

namespace {

constexpr std::size_t ENTRIES = 1000;
constexpr std::size_t PATTERNS = 100;

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(out << bytes);
}

bool readFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<bool>(in) || in.eof();
}

// The sends: every entry allowed, the last one refused, every one refused.
int prepare(const std::string& dir)
{
    const std::pair<const char*, workload::Scenario> sends[] = {
        {"e1000_p100_allowed", workload::defaultRulesScenario(ENTRIES, PATTERNS, true)},
        {"e1000_p100_last_refused", workload::defaultRulesScenario(ENTRIES, PATTERNS, false)},
        {"e1000_p100_every_refused", workload::everyEntryRefusedScenario(ENTRIES, PATTERNS)},
    };
    for (const auto& [name, s] : sends) {
        const std::string config = dir + "/" + std::string(name) + ".conf";
        const std::string to = dir + "/" + std::string(name) + ".to";
        if (!writeFile(config, s.configText) || !writeFile(to, s.input.to)) {
            std::fprintf(stderr, "dry-run probe: cannot write into %s\n", dir.c_str());
            return 1;
        }
        std::printf("%s %s %s\n", name, config.c_str(), to.c_str());
    }
    std::printf("tool %s\n", QUORVEX_CHECK_PATH);
    return 0;
}

// Calls `visit(first, last)` for every line of `bytes` without its line end.
template <typename Visit>
void forEachLine(const std::string& bytes, Visit visit)
{
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t stop = bytes.find('\n', start);
        const std::size_t next = stop == std::string::npos ? bytes.size() : stop + 1;
        if (stop == std::string::npos) stop = bytes.size();
        std::size_t end = stop;
        if (end > start && bytes[end - 1] == '\r') --end;
        if (end > start) visit(bytes.data() + start, bytes.data() + end);
        start = next;
    }
}

bool foundIn(const std::vector<std::unique_ptr<const Pattern>>& list, const char* first, const char* last)
{
    for (const auto& pattern : list) {
        if (searchPattern(*pattern, first, last).found()) return true;
    }
    return false;
}

int bare(const std::string& configPath, const std::string& toPath)
{
    std::string config, to;
    if (!readFile(configPath, config) || !readFile(toPath, to)) return 1;
    std::vector<std::unique_ptr<const Pattern>> all, own;
    forEachLine(config, [&](const char* first, const char* last) {
        const std::string line(first, last);
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) return;
        auto compiled = std::make_unique<const Pattern>(line.substr(equals + 1), PATTERN_SYNTAX);
        (line.compare(0, equals, "ALL") == 0 ? all : own).push_back(std::move(compiled));
    });
    bool allowed = true;
    forEachLine(to, [&](const char* first, const char* last) {
        if (!foundIn(all, first, last) && !foundIn(own, first, last)) allowed = false;
    });
    std::printf(allowed ? "allowed\n" : "refused\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "prepare" && argc == 3) return prepare(argv[2]);
    if (mode == "bare" && argc == 4) return bare(argv[2], argv[3]);
    std::fprintf(stderr, "usage: quorvex_dry_run_probe prepare DIR | bare CONFIG TO_FILE\n");
    return 1;
}
