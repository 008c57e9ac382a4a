// Shift_JIS to UTF-8 for one double-byte character with iconv (native build).
#include "encoding.h"

#include <iconv.h>

namespace {

// One conversion descriptor for the whole run; the tool is single-threaded.
iconv_t converter()
{
    static const iconv_t descriptor = iconv_open("UTF-8", "CP932");
    return descriptor;
}

}  // namespace

bool convertCp932Pair(unsigned char lead, unsigned char trail, std::string& out)
{
    const iconv_t descriptor = converter();
    if (descriptor == reinterpret_cast<iconv_t>(-1)) return false;
    char input[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    char output[8];
    char* in = input;
    size_t inLeft = sizeof input;
    char* outPointer = output;
    size_t outLeft = sizeof output;
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);  // fresh shift state
    if (iconv(descriptor, &in, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
        return false;
    }
    out.append(output, static_cast<size_t>(outPointer - output));
    return true;
}
