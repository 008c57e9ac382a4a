// The modes of quorvex-check that run many sends: --test, the policy test
// file against the configuration, and --compare, the verdicts of an old and
// a new configuration side by side.
#pragma once

#include <string>
#include <vector>

#include "encoding.h"
#include "policy_file.h"

// Which files a run reads and how it prints.
struct RunSettings {
    std::string configPath;   // the configuration under test (after the edit, for a comparison)
    std::string testPath;     // the policy test file, empty when the cases come from the command line
    std::string comparePath;  // the configuration before the edit
    bool explain = false;     // --explain: the reasons of each send printed with it
    OutputEncoding encoding = OutputEncoding::Utf8;
};

// Runs every case against the loaded configuration, then proves every line
// over sets; prints each failing case (with the --explain lines for it),
// each line over sets that does not hold (with the send that shows it) or
// that is undecided, and a summary. EXIT_ALLOWED when all pass,
// EXIT_REFUSED when one fails, else EXIT_NOT_PROVEN when one is undecided.
int runPolicyTests(const RunSettings& options, const std::vector<PolicyCase>& cases,
                   const std::vector<PolicySetLine>& sets);

// Runs every case under the configuration of options.comparePath, then under
// options.configPath, and prints per send what the user sees under each (the
// verdict and the notice: general text, or the entries it lists), with the
// --explain lines of both when asked. `name` tells where the cases came from
// (the test file's path, or empty for one send of the command line). Then
// compares the two files over every send: without cases that is the whole
// report, after them one line on what lies beyond them.
// EXIT_ALLOWED when the user sees no change and none is possible,
// EXIT_REFUSED when a send's verdict or notice changed or some send's
// verdict can change, EXIT_NOT_PROVEN when the comparison over every send
// could not be proven and found no change, EXIT_USAGE when a configuration
// cannot be read.
int runCompare(const RunSettings& options, const std::string& name, const std::vector<PolicyCase>& cases);
