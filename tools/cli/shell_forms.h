// The parts of quorvex-check --help that are written the way the user's shell
// wants them: a command prompt on Windows, a POSIX shell elsewhere. CMake
// builds the one file of the platform (shell_forms_posix.cpp or
// shell_forms_win32.cpp).
#pragma once

struct ShellForms {
    // How to give several entries in one recipient field, after "repeat the
    // option"; each line starts with the help's indent.
    const char* severalEntries;
    // The two example command lines of a first vetting, a long one continued
    // onto a second line.
    const char* examples;
    // The command that shows the last exit status.
    const char* exitStatus;
};

const ShellForms& shellForms();
