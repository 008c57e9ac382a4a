// Shift_JIS to UTF-8 for one double-byte character with the Windows code page
// functions (the .exe build).
#include "encoding.h"

#include <windows.h>

bool convertCp932Pair(unsigned char lead, unsigned char trail, std::string& out)
{
    const char input[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    wchar_t wide[2];
    const int wideLength = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, input, 2, wide, 2);
    if (wideLength <= 0) return false;
    char output[8];
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, wideLength, output, sizeof output, nullptr, nullptr);
    if (length <= 0) return false;
    out.append(output, static_cast<std::size_t>(length));
    return true;
}
