// Terminals here take UTF-8 bytes: nothing is written as characters.
#include "console_output.h"

bool writeConsoleText(std::FILE*, const std::string&)
{
    return false;
}

bool writeConsoleBytes(std::FILE*, const std::string&)
{
    return false;
}
