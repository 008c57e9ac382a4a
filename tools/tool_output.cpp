// The output channels of quorvex-check.
#include "tool_output.h"

#include <cstdio>

#include "console_output.h"

namespace {

OutputEncoding outputEncoding = OutputEncoding::Utf8;

void write(std::FILE* stream, const std::string& bytes)
{
    // Raw code page 932 bytes are what --encoding cp932 promises, console or not.
    const bool written = outputEncoding == OutputEncoding::Utf8 ? writeConsoleText(stream, bytes)
                                                                : writeConsoleBytes(stream, bytes);
    if (written) return;
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

}  // namespace

void setOutputEncoding(OutputEncoding encoding)
{
    outputEncoding = encoding;
}

void writeOut(const std::string& bytes)
{
    write(stdout, bytes);
}

void complain(const std::string& message)
{
    std::string line = "quorvex-check: " + message;
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    line += '\n';
    write(stderr, line);
}
