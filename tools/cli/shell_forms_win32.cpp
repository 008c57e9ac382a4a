// --help for a Windows command prompt (cmd.exe): "^" continuation,
// %ERRORLEVEL%, and no way to type a line break inside an argument.
#include "shell_forms.h"

const ShellForms& shellForms()
{
    static const ShellForms forms = {
        "                  (--to a@x --to b@y), or use the -file form\n",
        "  quorvex-check --config Quorvex.conf --lint\n"
        "  quorvex-check --config Quorvex.conf --from \"Ann <ann@office.example>\" ^\n"
        "      --to bob@partner.example --cc boss@office.example --explain\n",
        "echo %ERRORLEVEL%",
    };
    return forms;
}
