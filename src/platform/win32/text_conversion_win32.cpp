// The conversions of the .exe, with the Windows code page functions:
// Shift_JIS to UTF-8 for output, and wide or UTF-8 text to code page 932
// for input.
#include "text_conversion.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <vector>

namespace {

const UINT CP_SHIFT_JIS = 932;

bool toWide(UINT codePage, const std::string& text, std::wstring& wide)
{
    wide.clear();
    if (text.empty()) return true;
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0) return false;
    wide.resize(static_cast<std::size_t>(length));
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, &wide[0], length) == length;
}

// False when a character has no form in the code page: no best fit, no '?'.
// UTF-8 has a form for every character and takes no such flags.
bool fromWide(UINT codePage, const std::wstring& wide, std::string& out)
{
    out.clear();
    if (wide.empty()) return true;
    const int size = static_cast<int>(wide.size());
    const bool strict = codePage != CP_UTF8;
    const DWORD flags = strict ? WC_NO_BEST_FIT_CHARS : 0;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultPointer = strict ? &usedDefault : nullptr;
    const int length = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, usedDefaultPointer);
    if (length <= 0 || usedDefault) return false;
    out.resize(static_cast<std::size_t>(length));
    return WideCharToMultiByte(codePage, flags, wide.data(), size, &out[0], length, nullptr, usedDefaultPointer) ==
               length &&
           !usedDefault;
}

// The arguments as Windows holds them, before the runtime narrows them to
// the ANSI code page.
const std::vector<std::wstring>& wideArguments()
{
    static const std::vector<std::wstring> arguments = [] {
        std::vector<std::wstring> list;
        int count = 0;
        LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
        if (!wide) return list;
        for (int i = 0; i < count; ++i) list.emplace_back(wide[i]);
        LocalFree(wide);
        return list;
    }();
    return arguments;
}

}  // namespace

bool convertCp932Pair(unsigned char lead, unsigned char trail, std::string& out)
{
    std::wstring wide;
    std::string converted;
    if (!toWide(CP_SHIFT_JIS, std::string{static_cast<char>(lead), static_cast<char>(trail)}, wide) ||
        !fromWide(CP_UTF8, wide, converted)) {
        return false;
    }
    out += converted;
    return true;
}

bool utf8ToCp932(const std::string& utf8, std::string& out)
{
    std::wstring wide;
    return toWide(CP_UTF8, utf8, wide) && fromWide(CP_SHIFT_JIS, wide, out);
}

bool typedArgumentToCp932(int index, const std::string& argument, std::string& out)
{
    // The wide argument is used only when it holds the same text: its ANSI
    // form must be what the runtime handed to main, or end with it after an
    // ASCII "--name=", whose bytes are the same in code page 932.
    const std::vector<std::wstring>& wide = wideArguments();
    if (index >= 0 && static_cast<std::size_t>(index) < wide.size()) {
        const std::wstring& candidate = wide[static_cast<std::size_t>(index)];
        const int size = static_cast<int>(candidate.size());
        const int length = WideCharToMultiByte(CP_ACP, 0, candidate.data(), size, nullptr, 0, nullptr, nullptr);
        std::string ansi(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
        if (length > 0) WideCharToMultiByte(CP_ACP, 0, candidate.data(), size, &ansi[0], length, nullptr, nullptr);
        const std::size_t prefix = ansi.size() >= argument.size() ? ansi.size() - argument.size() : 0;
        const bool asciiPrefix = ansi.find_first_not_of(
            "-=abcdefghijklmnopqrstuvwxyz") >= prefix;
        if (ansi.size() >= argument.size() && ansi.compare(prefix, std::string::npos, argument) == 0 &&
            asciiPrefix) {
            std::string whole;
            if (!fromWide(CP_SHIFT_JIS, candidate, whole)) return false;
            out = whole.substr(prefix);
            return true;
        }
    }
    std::wstring converted;
    return toWide(CP_ACP, argument, converted) && fromWide(CP_SHIFT_JIS, converted, out);
}

bool argumentToUtf8(const std::string& argument, std::string& out)
{
    std::wstring wide;
    return toWide(CP_ACP, argument, wide) && fromWide(CP_UTF8, wide, out);
}
