// Standard output and error as raw bytes: the Windows runtime would otherwise
// turn every line feed into CR LF, and the tool's output must be the same
// bytes on every platform.
#pragma once

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>

inline void useBinaryOutput()
{
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
#else
inline void useBinaryOutput() {}
#endif
