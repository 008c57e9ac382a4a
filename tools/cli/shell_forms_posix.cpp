// --help for a POSIX shell: bash quoting, "\" continuation, $?.
#include "shell_forms.h"

const ShellForms& shellForms()
{
    // One object is built on the first call and returned by reference every time; the help text
    // uses bash's $'...' quoting to put a line feed inside one argument.
    static const ShellForms forms = {
        "                  (--to a@x --to b@y), put them in one text as $'a@x\\nb@y'\n"
        "                  in bash, or use the -file form\n",
        "  quorvex-check --config Quorvex.conf --lint\n"
        "  quorvex-check --config Quorvex.conf --from \"Ann <ann@office.example>\" \\\n"
        "      --to bob@partner.example --cc boss@office.example --explain\n",
        "echo $?",
    };
    return forms;
}
