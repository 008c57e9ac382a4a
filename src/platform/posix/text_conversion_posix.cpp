// The conversions of the native build, with iconv: Shift_JIS to UTF-8 for
// output, and the locale's encoding or UTF-8 to code page 932 for input.
#include "text_conversion.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstring>
#include <strings.h>

namespace {

const iconv_t NO_DESCRIPTOR = reinterpret_cast<iconv_t>(-1);

// Converts all of `in` or nothing: false on an invalid or unconvertible
// sequence. glibc's CP932 has no best-fit mappings, so false is honest.
bool convertAll(iconv_t descriptor, const std::string& in, std::string& out)
{
    out.clear();
    if (descriptor == NO_DESCRIPTOR) return false;
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);  // fresh shift state
    std::string input = in;
    char* inPointer = &input[0];
    size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* outPointer = buffer;
        size_t outLeft = sizeof buffer;
        const size_t done = iconv(descriptor, &inPointer, &inLeft, &outPointer, &outLeft);
        out.append(buffer, static_cast<size_t>(outPointer - buffer));
        if (done == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
}

// One conversion descriptor per direction for the whole run; the tool is
// single-threaded.
iconv_t toUtf8()
{
    static const iconv_t descriptor = iconv_open("UTF-8", "CP932");
    return descriptor;
}

iconv_t fromUtf8()
{
    static const iconv_t descriptor = iconv_open("CP932", "UTF-8");
    return descriptor;
}

// The encoding of the user's locale, read without switching the program's
// own locale (the configuration parse must not start to depend on it).
std::string localeEncoding()
{
    const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0)) return "UTF-8";
    std::string name = nl_langinfo_l(CODESET, user);
    freelocale(user);
    if (name.empty() || name == "ANSI_X3.4-1968" || name == "ASCII") return "UTF-8";
    // glibc's SHIFT_JIS reads 0x5C as a yen sign; on a Japanese system the
    // key gives the backslash that code page 932 means by it.
    for (const char* sjis : {"SHIFT_JIS", "SJIS", "SHIFT-JIS", "MS_KANJI", "CP932", "WINDOWS-31J"}) {
        if (strcasecmp(name.c_str(), sjis) == 0) return "CP932";
    }
    return name;
}

iconv_t fromLocale()
{
    static const iconv_t descriptor = iconv_open("CP932", localeEncoding().c_str());
    return descriptor;
}

iconv_t localeToUtf8()
{
    static const iconv_t descriptor = iconv_open("UTF-8", localeEncoding().c_str());
    return descriptor;
}

}  // namespace

bool convertCp932Pair(unsigned char lead, unsigned char trail, std::string& out)
{
    std::string converted;
    if (!convertAll(toUtf8(), std::string{static_cast<char>(lead), static_cast<char>(trail)}, converted)) {
        return false;
    }
    out += converted;
    return true;
}

bool utf8ToCp932(const std::string& utf8, std::string& out)
{
    return convertAll(fromUtf8(), utf8, out);
}

bool typedArgumentToCp932(int, const std::string& argument, std::string& out)
{
    return convertAll(fromLocale(), argument, out);
}

bool argumentToUtf8(const std::string& argument, std::string& out)
{
    return convertAll(localeToUtf8(), argument, out);
}
