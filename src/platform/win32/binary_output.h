// Standard output and error as raw bytes, for the programs whose output must
// be the same bytes on every platform: the Windows runtime would otherwise
// turn every line feed into CR LF.
#pragma once

#include <fcntl.h>
#include <io.h>

#include <cstdio>

inline void useBinaryOutput()
{
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
