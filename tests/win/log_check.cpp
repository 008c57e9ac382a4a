// Checks the diagnostic log with its switch turned on, under Wine: the
// plug-in never turns it on, so only this program shows what an open does.
// Argument: a writable folder (Windows path). Prints PASS/FAIL lines.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "diagnostic_log.h"

namespace {

int failures = 0;

void expect(bool condition, const char* name, const std::string& detail)
{
    std::printf("%s log-%s%s%s\n", condition ? "PASS" : "FAIL", name, detail.empty() ? "" : ": ", detail.c_str());
    if (!condition) ++failures;
}

std::string contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void reset()
{
    // Each case starts from a freshly loaded plug-in's state; the old object
    // is dropped on purpose (the log never frees its object).
    DiagnosticLog::instance = nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvex-log-check FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string existing = folder + "\\existing.log";
    const std::string created = folder + "\\created.log";
    {
        std::ofstream seed(existing, std::ios::binary);
        seed << "kept\r\n";
    }

    // Switched off, as built: no object, no file.
    DiagnosticLog::enabled = false;
    reset();
    const bool offResult = DiagnosticLog::open(created.c_str());
    expect(offResult && DiagnosticLog::instance == nullptr && !exists(created), "off-does-nothing",
           "result=" + std::to_string(offResult) + " instance=" + (DiagnosticLog::instance ? "set" : "null") +
               " file=" + (exists(created) ? "created" : "absent"));
    const bool fixedResult = DiagnosticLog::open(DIAGNOSTIC_LOG_PATH);
    expect(fixedResult && DiagnosticLog::instance == nullptr && !exists(DIAGNOSTIC_LOG_PATH), "off-fixed-path",
           std::string("path=") + DIAGNOSTIC_LOG_PATH);

    DiagnosticLog::enabled = true;

    // An existing file is opened for appending and keeps its contents.
    reset();
    const bool existingResult = DiagnosticLog::open(existing);
    const bool existingOpen = DiagnosticLog::instance && DiagnosticLog::instance->stream.is_open();
    expect(existingResult && existingOpen && contentsOf(existing) == "kept\r\n", "existing-kept",
           "contents=" + contentsOf(existing));

    // A second open with another path changes nothing.
    const DiagnosticLog* first = DiagnosticLog::instance;
    const bool secondResult = DiagnosticLog::open(created);
    expect(secondResult && DiagnosticLog::instance == first && first->path == existing && !exists(created),
           "second-open-unchanged", "path=" + (first ? first->path : std::string("<none>")));

    // No drive J: in the test prefix: true, the object exists, stream closed and failed.
    reset();
    const bool missingResult = DiagnosticLog::open(DIAGNOSTIC_LOG_PATH);
    const DiagnosticLog* missing = DiagnosticLog::instance;
    expect(missingResult && missing && !missing->stream.is_open() && missing->stream.fail(), "no-drive",
           "result=" + std::to_string(missingResult));

    // Empty path: false, the object stays with its lock and no file.
    reset();
    const bool emptyResult = DiagnosticLog::open(std::string());
    const DiagnosticLog* empty = DiagnosticLog::instance;
    expect(!emptyResult && empty && !empty->stream.is_open() && empty->path.empty(), "empty-path",
           "result=" + std::to_string(emptyResult));
    const bool afterEmpty = DiagnosticLog::open(created);
    expect(afterEmpty && DiagnosticLog::instance == empty && !exists(created), "after-empty-path",
           "result=" + std::to_string(afterEmpty));

    return failures ? 1 : 0;
}
