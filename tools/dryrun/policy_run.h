// The modes of quorvex-check that run many sends: --test, the policy test
// file against the configuration, and --compare, the verdicts of an old and
// a new configuration side by side.
#pragma once

#include <string>
#include <vector>

#include "allow_list_config.h"
#include "encoding.h"
#include "pattern_store.h"
#include "policy_file.h"

// A configuration file as the run read it: once, its bytes kept for the
// lint, its rules with their texts for the analyses and the report.
struct ConfigFile {
    std::string path;
    std::string bytes;
    AllowListConfig rules;
};

// Parses `file.bytes` as the plug-in would, keeping the rule texts; false
// (after a message) when a rule set cannot be allocated.
bool parseConfigFile(ConfigFile& file);

// How a run prints, and where its cases came from.
struct RunSettings {
    std::string testPath;     // the policy test file, empty when the cases come from the command line
    bool explain = false;     // --explain: the reasons of each send printed with it
    OutputEncoding encoding = OutputEncoding::Utf8;
};

// Runs every case against the loaded configuration, then proves every line
// over sets; prints each failing case (with the --explain lines for it),
// each line over sets that does not hold (with the send that shows it) or
// that is undecided, and a summary. EXIT_ALLOWED when all pass,
// EXIT_REFUSED when one fails, else EXIT_NOT_PROVEN when one is undecided.
int runPolicyTests(const RunSettings& options, const ConfigFile& config, PatternStore& patterns,
                   const std::vector<PolicyCase>& cases, const std::vector<PolicySetLine>& sets);

// Runs every case under `before`, then under `after`, and prints per send
// what the user sees under each (the verdict and the notice: general text,
// or the entries it lists), with the --explain lines of both when asked; the
// cases came from options.testPath, or are one send of the command line
// when it is empty. Then compares the two files over every send: without
// cases that is the whole report, after them one line on what lies beyond
// them (the lint's findings that the edit brings are the caller's to add).
// EXIT_ALLOWED when the user sees no change and none is possible,
// EXIT_REFUSED when a send's verdict or notice changed or can change,
// EXIT_NOT_PROVEN when the comparison over every send could not be proven
// and found no change.
int runCompare(const RunSettings& options, const ConfigFile& before, const ConfigFile& after, PatternStore& patterns,
               const std::vector<PolicyCase>& cases);
