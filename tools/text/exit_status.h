// The exit statuses of quorvex-check, one meaning each across its modes.
#pragma once

const int EXIT_ALLOWED = 0;        // allowed; a clean lint; every test passed; nothing changed
const int EXIT_USAGE = 1;          // bad command line, unreadable or ununderstood file
const int EXIT_REFUSED = 2;        // refused; a test failed; a verdict changed
const int EXIT_LINT_FINDINGS = 3;  // the lint reported something
// An analysis could not decide: a comparison not proven, a policy line
// undecided. Never read as "nothing changed" or "passed".
const int EXIT_NOT_PROVEN = 4;
