// quorvex-host.exe: a stand-in for the mail client that loads Quorvex.dll the
// way the client does, drives it from a script and prints a transcript.
// It exports the client's 47 EDA_ functions from its own executable (the .def
// file of each build decides which), hands out recipient texts from heap
// buffers, and a watcher thread reads and closes the plug-in's message boxes.
// The command language is described in tests/win/README.md.
#include <windows.h>
#include <psapi.h>

#include <fcntl.h>
#include <io.h>

#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host_functions.h"

namespace {

// ---------------------------------------------------------------- output

// Runs of `repeat` before the last one print nothing.
bool quiet = false;

void say(const char* format, ...)
{
    // While `repeat` runs all but its last pass, every line is dropped here, so only the last pass
    // and the timing line reach the transcript.
    if (quiet) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    // The newline is added here, so a format never ends in one, and the flush after it puts each
    // line on stdout at once, before anything the next command does.
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Two lowercase hex digits per byte, high nibble first, with no separators: the bytes 0x82 0xA0
// become "82a0", and an empty string gives an empty string.
std::string hexOf(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// Code page 932 bytes as UTF-8, with CR and LF made visible.
std::string utf8Of(const std::string& bytes)
{
    // An empty input returns at once; the sizing calls below would report zero characters for it,
    // and that cannot be told apart from failure.
    if (bytes.empty()) return std::string();
    // Each conversion is made twice: the first call, with no buffer, returns the length needed,
    // and the second fills a buffer of exactly that length. The bytes go through UTF-16 because
    // there is no direct conversion between the two code pages.
    const int wide = MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), &w[0], wide);
    const int narrow = WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(narrow), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, &utf8[0], narrow, nullptr, nullptr);
    std::string shown;
    for (char c : utf8) {
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n";
        else
            shown += c;
    }
    return shown;
}

double millisecondsSince(const LARGE_INTEGER& start)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    // Counter ticks are turned into milliseconds through the counter's frequency: 30000 ticks at
    // 10,000,000 per second give 3.0 ms.
    return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// ---------------------------------------------------------------- host state

HWND hostWindow = nullptr;
// The watcher thread enumerates only this thread's windows, because the plug-in is called on the
// main thread and any box it shows belongs to that thread.
DWORD mainThreadId = 0;

// The recipient texts of the send in progress; a null flag hands out a null address.
struct RecipientText {
    bool null = false;
    std::string bytes;
};
// Slots 0, 1 and 2 feed the to, cc and bcc outputs of EDA_GetCurAdrInfo. They keep their values
// until the next send or sendfiles overwrites them, so every later call hands out the same texts.
RecipientText pendingTexts[3];

// Buffers handed out by EDA_GetCurAdrInfo and not yet released.
std::vector<std::pair<char*, size_t>> outstandingBuffers;

// ---------------------------------------------------------------- the EDA_ functions

enum HostFunction {
// Each name in the list becomes FN_ followed by the name, numbered from 0 in list order.
// HOST_FUNCTION_COUNT therefore equals the number of X( lines, and it sizes the name and count
// arrays below.
#define HOST_ENUM(name, kind) FN_##name,
    HOST_FUNCTIONS(HOST_ENUM)
#undef HOST_ENUM
        HOST_FUNCTION_COUNT
};

// The names come from the same list, so hostFunctionNames[FN_x] is always the text of x.
const char* const hostFunctionNames[HOST_FUNCTION_COUNT] = {
#define HOST_NAME(name, kind) #name,
    HOST_FUNCTIONS(HOST_NAME)
#undef HOST_NAME
};

// One counter per function, indexed by its FN_ value, starting at zero. Every EDA_ definition
// increments its own counter before doing anything else.
unsigned long callCounts[HOST_FUNCTION_COUNT] = {};

// The host counts calls by comparing this sum before and after a plug-in call: raiseEvent and
// cmdproc do this. An export the plug-in calls is counted only if it is defined in this file.
unsigned long totalCalls()
{
    unsigned long total = 0;
    for (unsigned long count : callCounts) total += count;
    return total;
}

// Every buffer handed out since the last release is freed, however many sends gave them out. The
// function returns 1 even when nothing was outstanding.
int releaseBuffers()
{
    for (auto& buffer : outstandingBuffers) {
        // Whatever reads a text after its release reads rubbish, not the old text.
        std::memset(buffer.first, 0xDD, buffer.second);
        HeapFree(GetProcessHeap(), 0, buffer.first);
    }
    outstandingBuffers.clear();
    return 1;
}

// A null text gives a null pointer and allocates nothing. Otherwise the copy includes the
// terminator: "a@b" takes 4 bytes. The buffer is recorded so that EDA_ReleaseEdmaxBuffer can free
// it, and `calls` shows the buffers still held as outstanding=.
char* handOut(const RecipientText& text)
{
    if (text.null) return nullptr;
    const size_t size = text.bytes.size() + 1;
    char* buffer = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, size));
    if (!buffer) return nullptr;
    std::memcpy(buffer, text.bytes.c_str(), size);
    outstandingBuffers.emplace_back(buffer, size);
    return buffer;
}

}  // namespace

// The client's functions are cdecl: the caller removes the arguments, so the
// ones whose arguments the plug-in never passes may ignore them safely.
extern "C" {

// A call here frees the texts of every earlier EDA_GetCurAdrInfo call together. cmdSend reports
// how often it was called during a send as release=.
int __cdecl EDA_ReleaseEdmaxBuffer()
{
    ++callCounts[FN_EDA_ReleaseEdmaxBuffer];
    return releaseBuffers();
}

// The first output receives the host window, the one that notices compare their owner against; the
// other four receive the desktop window. A null pointer leaves its slot untouched.
int __cdecl EDA_GetStaticWindows(HWND* first, HWND* second, HWND* third, HWND* fourth, HWND* fifth)
{
    ++callCounts[FN_EDA_GetStaticWindows];
    if (first) *first = hostWindow;
    HWND* others[] = {second, third, fourth, fifth};
    for (HWND* other : others)
        if (other) *other = GetDesktopWindow();
    return 1;
}

// Each non-null output gets a fresh heap copy of the pending text for its slot, so two calls
// without a release leave six buffers outstanding. The fourth output receives a fixed value.
int __cdecl EDA_GetCurAdrInfo(char** to, char** cc, char** bcc, std::uint32_t* extra)
{
    ++callCounts[FN_EDA_GetCurAdrInfo];
    if (to) *to = handOut(pendingTexts[0]);
    if (cc) *cc = handOut(pendingTexts[1]);
    if (bcc) *bcc = handOut(pendingTexts[2]);
    if (extra) *extra = 0x51554F52u;
    return 1;
}

// Each generated function takes no parameters, counts the call and returns 0. Because the names
// are inside extern "C", the exports keep their plain names, which the .def file lists.
#define HOST_PLAIN(name)         \
    int __cdecl name()           \
    {                            \
        ++callCounts[FN_##name]; \
        return 0;                \
    }
// The functions marked plain in host_functions.h; those marked own are above.
#define HOST_DEFINE_plain(name) HOST_PLAIN(name)
// For a function marked own, the expansion is empty, so it does not clash with its hand-written
// definition above.
#define HOST_DEFINE_own(name)
// The kind is pasted onto the macro name: X(EDA_AppendMessage, plain) becomes
// HOST_DEFINE_plain(EDA_AppendMessage), then a full definition. X(EDA_GetCurAdrInfo, own) becomes
// HOST_DEFINE_own(EDA_GetCurAdrInfo), which expands to nothing.
#define HOST_DEFINE(name, kind) HOST_DEFINE_##kind(name)
HOST_FUNCTIONS(HOST_DEFINE)
#undef HOST_DEFINE
#undef HOST_DEFINE_own
#undef HOST_DEFINE_plain
#undef HOST_PLAIN

}  // extern "C"

namespace {

// ---------------------------------------------------------------- the box reader

struct Notice {
    std::string caption;
    std::string text;
    HWND owner;
    std::string buttons;  // the visible buttons' names, in child order
    bool icon;            // a visible icon static that holds an icon
};

// Guards noticesSeen, which the watcher thread appends to while the main thread swaps it out in
// takeNotices.
CRITICAL_SECTION noticeLock;
std::vector<Notice> noticesSeen;
// Set by --notice-hold: the watcher keeps each box on screen this many milliseconds before
// pressing OK. Zero presses at once.
DWORD noticeHoldMs = 0;

std::string windowTextOf(HWND window)
{
    // The reported length does not count the terminator, so one extra byte is allocated for it.
    // The string is then cut back to the characters actually copied, or to empty if nothing was
    // copied.
    const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(window, &text[0], static_cast<int>(text.size()));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

BOOL CALLBACK findBox(HWND window, LPARAM found)
{
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    // "#32770" is the system dialog class that MessageBox uses. Returning FALSE stops the
    // enumeration at the first visible one.
    if (std::strcmp(className, "#32770") == 0 && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The box's text is the static control with the longest text (the icon, if
// any, is a static without text; its control id differs between systems).
BOOL CALLBACK findText(HWND child, LPARAM best)
{
    char className[32] = {};
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") == 0) {
        std::string text = windowTextOf(child);
        std::string& kept = *reinterpret_cast<std::string*>(best);
        // Only a strictly longer text replaces the one kept, so of two statics with equal length
        // the one enumerated first wins.
        if (text.size() > kept.size()) kept = text;
    }
    return TRUE;
}

const char* buttonName(int id)
{
    static const char* const names[] = {"ok", "cancel", "abort", "retry", "ignore", "yes",
                                         "no", "close", "help", "tryagain", "continue"};
    // The button ids IDOK through IDCONTINUE run from 1 to 11 in the order of the table, so id 6
    // (IDYES) gives names[5], "yes". Any other id gives null, and the caller prints that id as a
    // number.
    return id >= IDOK && id <= IDCONTINUE ? names[id - IDOK] : nullptr;
}

// The buttons and the icon of a box, as MessageBox made them from its flags.
BOOL CALLBACK findControls(HWND child, LPARAM seen)
{
    Notice& notice = *reinterpret_cast<Notice*>(seen);
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    // Hidden children are skipped, so only the buttons and the icon a user would see are reported.
    if (!(style & WS_VISIBLE)) return TRUE;
    char className[32] = {};
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Button") == 0) {
        const int id = GetDlgCtrlID(child);
        const char* name = buttonName(id);
        if (!notice.buttons.empty()) notice.buttons += ',';
        notice.buttons += name ? name : std::to_string(id);
    } else if (lstrcmpiA(className, "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON &&
               SendMessageA(child, STM_GETICON, 0, 0) != 0) {
        notice.icon = true;
    }
    return TRUE;
}

DWORD WINAPI watchForBoxes(LPVOID)
{
    for (;;) {
        HWND box = nullptr;
        // The enumeration is repeated every 2 ms until a box shows up.
        EnumThreadWindows(mainThreadId, findBox, reinterpret_cast<LPARAM>(&box));
        if (!box) {
            Sleep(2);
            continue;
        }
        Notice notice;
        notice.owner = GetWindow(box, GW_OWNER);
        notice.caption = windowTextOf(box);
        notice.icon = false;
        EnumChildWindows(box, findText, reinterpret_cast<LPARAM>(&notice.text));
        EnumChildWindows(box, findControls, reinterpret_cast<LPARAM>(&notice));
        EnterCriticalSection(&noticeLock);
        // The notice is recorded before OK is pressed, so by the time MessageBox returns on the
        // main thread, its notice is already in the list that takeNotices will read.
        noticesSeen.push_back(notice);
        LeaveCriticalSection(&noticeLock);
        if (noticeHoldMs) Sleep(noticeHoldMs);
        // Press OK, and again now and then until the box is gone.
        for (int tries = 0; IsWindow(box) && IsWindowVisible(box); ++tries) {
            // With a 2 ms sleep per try, OK is posted again about every 500 tries, roughly once a
            // second, while the box stays visible. The first post is made at once.
            if (tries % 500 == 0) PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            Sleep(2);
        }
    }
}

std::vector<Notice> takeNotices()
{
    EnterCriticalSection(&noticeLock);
    std::vector<Notice> taken;
    // Swapping under the lock hands over every notice recorded so far and leaves an empty list, so
    // each notice is returned only once.
    taken.swap(noticesSeen);
    LeaveCriticalSection(&noticeLock);
    return taken;
}

void printNotices(const std::vector<Notice>& notices)
{
    for (const Notice& notice : notices) {
        say("notice caption=%s text=%s", hexOf(notice.caption).c_str(), hexOf(notice.text).c_str());
        say("notice-utf8 %s", utf8Of(notice.text).c_str());
        // The owner is reported as "host" when it is the host window, which EDA_GetStaticWindows
        // hands out; as "other" for any other window; and as "none" when there is no owner.
        say("notice-owner %s", notice.owner == hostWindow ? "host" : notice.owner ? "other" : "none");
        say("notice-box buttons=%s icon=%s", notice.buttons.empty() ? "none" : notice.buttons.c_str(),
            notice.icon ? "yes" : "none");
    }
}

void pumpMessages()
{
    MSG message;
    // The host has no message loop of its own, so after each command the messages queued on the
    // main thread are dispatched here.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// ---------------------------------------------------------------- the plug-in

using HandleEventProc = int(__cdecl*)(int, int, int, void*);
using CmdProc = void(__cdecl*)();

std::string dllPath;
HMODULE plugin = nullptr;
HandleEventProc handleEvent = nullptr;

std::string defaultDllPath()
{
    char own[MAX_PATH * 4] = {};
    GetModuleFileNameA(nullptr, own, sizeof own);
    std::string path = own;
    const std::string::size_type slash = path.find_last_of("\\/");
    // The DLL path is the folder of the running executable plus "Quorvex.dll"; a bare file name
    // with no folder gives just "Quorvex.dll".
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "Quorvex.dll";
}

int raiseEvent(int code, void* data, unsigned long& callsMade)
{
    const unsigned long before = totalCalls();
    // -1 stands for "not called": no plug-in is loaded, or it has no EDH_OnHandleEvent export.
    // Otherwise the event code is the second of four arguments, and the data pointer is the
    // fourth.
    const int result = handleEvent ? handleEvent(0, code, 0, data) : -1;
    callsMade = totalCalls() - before;
    return result;
}

// ---------------------------------------------------------------- script commands

// \xHH, \r, \n, \t, \\ and \s for a space.
bool unescape(const std::string& token, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < token.size(); ++i) {
        if (token[i] != '\\') {
            out += token[i];
            continue;
        }
        // A backslash at the very end, an unknown escape and \x without two hex digits all make
        // the token invalid. The caller then treats the command as not understood.
        if (++i >= token.size()) return false;
        switch (token[i]) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 's': out += ' '; break;
        case '\\': out += '\\'; break;
        case 'x': {
            if (i + 2 >= token.size() || !std::isxdigit(static_cast<unsigned char>(token[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(token[i + 2])))
                return false;
            const char hex[3] = {token[i + 1], token[i + 2], 0};
            // The two digits are read as one byte: "\x41\sB" gives "A B".
            out += static_cast<char>(std::strtol(hex, nullptr, 16));
            i += 2;
            break;
        }
        default: return false;
        }
    }
    return true;
}

// Splits at blanks; escapes are left for the commands that take text.
bool tokenize(const std::string& line, std::vector<std::string>& tokens)
{
    // Runs of spaces and tabs separate tokens, and none are kept. This never fails: its true
    // result only fits the call site in main.
    tokens.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        tokens.push_back(line.substr(i, end - i));
        i = end;
    }
    return true;
}

bool parseNumber(const std::string& text, long& value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a decimal number, optionally signed, so "12" and "-5" pass but "12ms"
    // does not.
    return *end == '\0';
}

bool readBinaryFile(const std::string& path, std::string& out)
{
    // Writers are allowed as sharers too, so a file that save-begin holds open for writing can
    // still be read in the middle of its save.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    out.clear();
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
    CloseHandle(file);
    return true;
}

// Files opened by `lock` with no sharing at all, keyed by the path as written in the script, until
// `unlock` closes them. While one is held, any other open of the same file fails.
std::map<std::string, HANDLE> lockedFiles;

bool runCommand(const std::vector<std::string>& args);

bool cmdSend(const std::vector<std::string>& args, bool fromFiles)
{
    // Three recipient tokens must follow the command name. "null" hands out a null pointer, "-" an
    // empty text, and anything else is an escaped text (send) or a file path (sendfiles).
    if (args.size() != 4) return false;
    for (int i = 0; i < 3; ++i) {
        const std::string& token = args[static_cast<size_t>(i) + 1];
        RecipientText& text = pendingTexts[i];
        text.null = token == "null";
        text.bytes.clear();
        if (text.null || token == "-") continue;
        if (!fromFiles) {
            if (!unescape(token, text.bytes)) return false;
        } else if (!readBinaryFile(token, text.bytes)) {
            say("%s failed file=%s error=%lu", args[0].c_str(), token.c_str(), GetLastError());
            // An unreadable file prints its own failure line and skips the event. The command
            // still counts as understood, so the script goes on.
            return true;
        }
    }
    // Notices left over from earlier commands are dropped, so the ones printed belong to this send
    // alone.
    takeNotices();
    const unsigned long releasesBefore = callCounts[FN_EDA_ReleaseEdmaxBuffer];
    unsigned long callsMade = 0;
    const int result = raiseEvent(1009, nullptr, callsMade);
    const std::vector<Notice> notices = takeNotices();
    say("send result=%d release=%lu notice=%u", result, callCounts[FN_EDA_ReleaseEdmaxBuffer] - releasesBefore,
        static_cast<unsigned>(notices.size()));
    printNotices(notices);
    return true;
}

// Field names and offsets of the client's information record.
struct RecordField {
    const char* name;
    size_t offset;
    size_t size;
};
// The record is a 4-byte header followed by the fields below, laid end to end: each offset is the
// previous offset plus its size, and the last field ends at 21384 + 100 = 21484.
constexpr size_t RECORD_SIZE = 21484;
const RecordField recordFields[] = {
    {"name", 4, 100},          {"version", 104, 100},       {"date", 204, 100},
    {"author", 304, 100},      {"email", 404, 100},         {"web", 504, 100},
    {"description", 604, 10240}, {"extraText1", 10844, 100}, {"extraText2", 10944, 10240},
    {"extraText3", 21184, 100}, {"extraText4", 21284, 100}, {"extraText5", 21384, 100},
};
constexpr unsigned char RECORD_FILL = 0xA5;

bool cmdInfo()
{
    // Every byte starts as RECORD_FILL, so any byte the plug-in writes shows up as changed.
    std::vector<unsigned char> record(RECORD_SIZE, RECORD_FILL);
    unsigned long callsMade = 0;
    const int result = raiseEvent(1000, record.data(), callsMade);
    say("info result=%d calls=%lu", result, callsMade);
    // The first four bytes are read as a little-endian number.
    const std::uint32_t header = record[0] | (record[1] << 8) | (record[2] << 16) |
                                 (static_cast<std::uint32_t>(record[3]) << 24);
    say("info header=%lu", static_cast<unsigned long>(header));
    for (const RecordField& field : recordFields) {
        const unsigned char* begin = record.data() + field.offset;
        size_t length = 0;
        while (length < field.size && begin[length] != 0) ++length;
        const bool terminated = length < field.size;
        bool restUnchanged = true;
        // When a field is terminated, only the bytes after its terminator are checked. For "abc"
        // in name, the terminator is at 3 and bytes 4 to 99 must still hold the fill. An
        // unterminated field leaves nothing to check and reports "unchanged".
        for (size_t i = terminated ? length + 1 : field.size; i < field.size; ++i)
            if (begin[i] != RECORD_FILL) restUnchanged = false;
        say("info field=%s offset=%u text=%s terminated=%d rest=%s", field.name, static_cast<unsigned>(field.offset),
            hexOf(std::string(reinterpret_cast<const char*>(begin), length)).c_str(), terminated ? 1 : 0,
            restUnchanged ? "unchanged" : "changed");
    }
    size_t changed = 0;
    for (unsigned char byte : record)
        if (byte != RECORD_FILL) ++changed;
    say("info changed=%u", static_cast<unsigned>(changed));
    return true;
}

// The wide load takes the path through LoadLibraryW, which is not held to
// MAX_PATH as LoadLibraryA is (under Wine, the ANSI file functions refuse
// longer paths with ERROR_FILENAME_EXCED_RANGE).
HMODULE loadWide(const std::string& path)
{
    // The conversions are sized the same way as before: a call with no buffer returns the length,
    // including the terminator, then a second call fills it. A relative path is made full here,
    // before loading.
    const int length = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (length <= 0) return nullptr;
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], length);
    const DWORD fullLength = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (fullLength == 0) return nullptr;
    std::wstring full(fullLength, L'\0');
    GetFullPathNameW(wide.c_str(), fullLength, &full[0], nullptr);
    return LoadLibraryW(full.c_str());
}

bool cmdLoad(bool wide)
{
    if (plugin) {
        say("load failed error=already-loaded");
        return true;
    }
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    // The timing covers only the load itself, not the lookup of the event export.
    HMODULE module = wide ? loadWide(dllPath) : LoadLibraryA(dllPath.c_str());
    const double ms = millisecondsSince(start);
    if (!module) {
        say("load failed error=%lu", GetLastError());
        return true;
    }
    plugin = module;
    // A module without EDH_OnHandleEvent still counts as loaded. raiseEvent then returns -1 for
    // every event.
    handleEvent = reinterpret_cast<HandleEventProc>(reinterpret_cast<void*>(GetProcAddress(module, "EDH_OnHandleEvent")));
    say("load ok ms=%.3f", ms);
    return true;
}

bool cmdCalls()
{
    std::string line = "calls";
    // Only functions called at least once are listed, in list order. The total covers all of them.
    for (int i = 0; i < HOST_FUNCTION_COUNT; ++i) {
        if (!callCounts[i]) continue;
        line += ' ';
        line += hostFunctionNames[i];
        line += '=';
        line += std::to_string(callCounts[i]);
    }
    line += " total=" + std::to_string(totalCalls());
    line += " outstanding=" + std::to_string(outstandingBuffers.size());
    say("%s", line.c_str());
    return true;
}

bool cmdTouch(const std::string& path, long seconds)
{
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        say("touch failed error=%lu", GetLastError());
        return true;
    }
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER when;
    when.LowPart = now.dwLowDateTime;
    when.HighPart = now.dwHighDateTime;
    // FILETIME counts 100-nanosecond units, so one second is 10,000,000. A negative count wraps in
    // the unsigned sum and moves the time back: -60 stamps the file one minute in the past. Only
    // the last-write time is set.
    when.QuadPart += static_cast<ULONGLONG>(static_cast<LONGLONG>(seconds) * 10000000LL);
    FILETIME stamp;
    stamp.dwLowDateTime = when.LowPart;
    stamp.dwHighDateTime = when.HighPart;
    const BOOL ok = SetFileTime(file, nullptr, nullptr, &stamp);
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (ok)
        say("touch ok");
    else
        say("touch failed error=%lu", error);
    return true;
}

// Files held open by save-begin until save-end, as an editor holds the file
// it is saving: created empty, written in pieces, shared for reading only.
std::map<std::string, HANDLE> savingFiles;

bool cmdSaveBegin(const std::string& path)
{
    // CREATE_ALWAYS empties an existing file, and sharing is for reading only, so others can read
    // the partial file but cannot write to it or open it with a writing share.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        say("save-begin failed error=%lu", GetLastError());
        return true;
    }
    if (savingFiles.count(path)) CloseHandle(savingFiles[path]);
    savingFiles[path] = file;
    say("save-begin ok");
    return true;
}

bool cmdSaveWrite(const std::string& path, const std::string& text)
{
    auto found = savingFiles.find(path);
    if (found == savingFiles.end()) {
        say("save-write none");
        return true;
    }
    DWORD written = 0;
    // An empty text skips WriteFile and reports ok with bytes=0.
    if (text.empty() || WriteFile(found->second, text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
        say("save-write ok bytes=%lu", written);
    else
        say("save-write failed error=%lu", GetLastError());
    return true;
}

bool cmdSaveEnd(const std::string& path)
{
    auto found = savingFiles.find(path);
    if (found == savingFiles.end()) {
        say("save-end none");
        return true;
    }
    CloseHandle(found->second);
    savingFiles.erase(found);
    say("save-end ok");
    return true;
}

bool cmdWrite(const std::string& path, const std::string& text)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        say("write failed error=%lu", GetLastError());
        return true;
    }
    DWORD written = 0;
    // With an empty text the file is still created, or emptied, and the command reports bytes=0.
    const BOOL ok = text.empty() || WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (ok)
        say("write ok bytes=%lu", written);
    else
        say("write failed error=%lu", error);
    return true;
}

// Committed private memory, summed over the address space.
SIZE_T committedPrivateBytes()
{
    SIZE_T total = 0;
    MEMORY_BASIC_INFORMATION region;
    const char* address = nullptr;
    // The walk moves from address zero region by region. It ends when VirtualQuery fails past the
    // top of the address space, or when the next address would wrap around.
    while (VirtualQuery(address, &region, sizeof region) == sizeof region) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= address) break;
        address = next;
    }
    return total;
}

// Open handles, found by asking about every small handle value.
DWORD probedHandleCount()
{
    DWORD count = 0;
    // Handle values are multiples of 4, so every one below 0x10000 is tried, and each value
    // GetHandleInformation accepts is counted as one open handle.
    for (ULONG_PTR value = 4; value < 0x10000; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
    }
    return count;
}

bool cmdStats()
{
    // Wine answers both system calls with zeros; then the figures are
    // measured by hand, the same way every time.
    PROCESS_MEMORY_COUNTERS_EX memory;
    std::memset(&memory, 0, sizeof memory);
    memory.cb = sizeof memory;
    SIZE_T privateBytes = 0;
    // PrivateUsage is present only in the EX form of the structure, which is why the structure is
    // passed with its full size.
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory))
        privateBytes = memory.PrivateUsage;
    if (privateBytes == 0) privateBytes = committedPrivateBytes();
    DWORD handles = 0;
    if (!GetProcessHandleCount(GetCurrentProcess(), &handles) || handles == 0) handles = probedHandleCount();
    say("stats private_bytes=%lu handles=%lu", static_cast<unsigned long>(privateBytes),
        static_cast<unsigned long>(handles));
    return true;
}

// False when the command is not understood.
bool runCommand(const std::vector<std::string>& args)
{
    // main skips blank and comment lines, and `repeat` requires an inner command, so args always
    // holds at least the name.
    const std::string& name = args[0];
    const size_t n = args.size();
    long number = 0;
    bool understood = true;
    std::string text;

    if (name == "dll" && n == 2) {
        // A relative name would be searched for next to the host exe first;
        // the working folder is meant. The full path drops trailing dots,
        // which tell LoadLibraryA not to add ".dll": keep them.
        char full[MAX_PATH * 4] = {};
        // If the buffer is too small, GetFullPathNameA returns the size it would need, which is at
        // least sizeof full. In that case, and when it fails with 0, the path is kept as written.
        const DWORD length = GetFullPathNameA(args[1].c_str(), sizeof full, full, nullptr);
        dllPath = length > 0 && length < sizeof full ? full : args[1];
        // "Quorvex." stays "Quorvex." after this, even if the full path dropped the dot.
        if (args[1].back() == '.' && dllPath.back() != '.') dllPath += '.';
        say("dll path=%s", dllPath.c_str());
    } else if (name == "window" && n == 2 && unescape(args[1], text)) {
        // unescape gives "-" for "-", so the caller turns it into an empty title by hand.
        if (args[1] == "-") text.clear();
        SetWindowTextA(hostWindow, text.c_str());
        say("window length=%u", static_cast<unsigned>(text.size()));
    } else if ((name == "load" || name == "loadw") && n == 1) {
        cmdLoad(name == "loadw");
    } else if (name == "unload" && n == 1) {
        if (!plugin) {
            say("unload none");
        } else {
            // The handle and the event pointer are cleared whether or not FreeLibrary succeeds, so
            // a later `load` starts fresh.
            const BOOL ok = FreeLibrary(plugin);
            plugin = nullptr;
            handleEvent = nullptr;
            say(ok ? "unload ok" : "unload failed");
        }
    } else if (name == "cmdproc" && n == 1) {
        // The client passes arguments of its own; the plug-in must read none.
        const unsigned long before = totalCalls();
        auto cmdProc = plugin ? reinterpret_cast<void(__cdecl*)(int, int, int, int)>(
                                    reinterpret_cast<void*>(GetProcAddress(plugin, "EDH_OnCmdProc")))
                              : nullptr;
        // Four arguments are pushed and, under cdecl, removed again by this caller, so an export
        // that reads fewer leaves the stack balanced.
        if (cmdProc) cmdProc(1, 0x7fffffff, -1, 0);
        say("cmdproc %s calls=%lu", cmdProc ? "called" : "missing", totalCalls() - before);
    } else if (name == "info" && n == 1) {
        cmdInfo();
    } else if (name == "send" && n == 4) {
        understood = cmdSend(args, false);
    } else if (name == "sendfiles" && n == 4) {
        understood = cmdSend(args, true);
    } else if (name == "event" && n == 2 && parseNumber(args[1], number)) {
        unsigned long callsMade = 0;
        // Old notices are dropped first. Notices raised by this event are not taken here; they are
        // printed by the general printNotices at the end of this function.
        takeNotices();
        const int result = raiseEvent(static_cast<int>(number), nullptr, callsMade);
        say("event code=%ld result=%d calls=%lu", number, result, callsMade);
    } else if (name == "repeat" && n >= 3 && parseNumber(args[1], number) && number > 0) {
        const std::vector<std::string> inner(args.begin() + 2, args.end());
        const bool wasQuiet = quiet;
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        for (long i = 0; i < number && understood; ++i) {
            // Nested repeats inherit quiet from the outer one. Otherwise every run but the last is
            // silent: "repeat 3 event 1009" prints one event line, then the repeat line.
            quiet = wasQuiet || i + 1 < number;
            understood = runCommand(inner);
            // Boxes that show up during a silent run are taken here, so they are neither printed
            // nor left over for the next run.
            takeNotices();
        }
        quiet = wasQuiet;
        // The elapsed time covers all runs, including their silent output calls.
        if (understood) say("repeat count=%ld ms=%.3f", number, millisecondsSince(start));
    } else if (name == "copy" && n == 3) {
        if (CopyFileA(args[1].c_str(), args[2].c_str(), FALSE))
            say("copy ok");
        else
            say("copy failed error=%lu", GetLastError());
    } else if (name == "delete" && n == 2) {
        if (DeleteFileA(args[1].c_str()))
            say("delete ok");
        else
            say("delete failed error=%lu", GetLastError());
    } else if (name == "lock" && n == 2) {
        HANDLE file = CreateFileA(args[1].c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            say("lock failed error=%lu", GetLastError());
        } else {
            if (lockedFiles.count(args[1])) CloseHandle(lockedFiles[args[1]]);
            lockedFiles[args[1]] = file;
            say("lock ok");
        }
    } else if (name == "unlock" && n == 2) {
        auto found = lockedFiles.find(args[1]);
        if (found == lockedFiles.end()) {
            say("unlock none");
        } else {
            CloseHandle(found->second);
            lockedFiles.erase(found);
            say("unlock ok");
        }
    } else if (name == "touch" && n == 3 && parseNumber(args[2], number)) {
        cmdTouch(args[1], number);
    } else if (name == "write" && n == 3 && unescape(args[2], text)) {
        cmdWrite(args[1], args[2] == "-" ? std::string() : text);
    } else if (name == "save-begin" && n == 2) {
        cmdSaveBegin(args[1]);
    } else if (name == "save-write" && n == 3 && unescape(args[2], text)) {
        cmdSaveWrite(args[1], args[2] == "-" ? std::string() : text);
    } else if (name == "save-end" && n == 2) {
        cmdSaveEnd(args[1]);
    } else if (name == "sleep" && n == 2 && parseNumber(args[1], number) && number >= 0) {
        Sleep(static_cast<DWORD>(number));
        say("sleep ms=%ld", number);
    } else if (name == "msgbox" && n == 3 && parseNumber(args[1], number) && unescape(args[2], text)) {
        // A box of the host's own, for showing what the box reader reports.
        takeNotices();
        // The number is passed as MessageBox's type flags, for example 0 for a plain OK box. The
        // result shows which button the watcher's press produced.
        const int result = MessageBoxA(hostWindow, text.c_str(), "Quorvex host", static_cast<UINT>(number));
        const std::vector<Notice> notices = takeNotices();
        say("msgbox result=%d notice=%u", result, static_cast<unsigned>(notices.size()));
        printNotices(notices);
    } else if (name == "stats" && n == 1) {
        cmdStats();
    } else if (name == "calls" && n == 1) {
        cmdCalls();
    } else if (name == "echo") {
        for (size_t i = 1; i < n; ++i) text += (i > 1 ? " " : "") + args[i];
        say("echo %s", text.c_str());
    } else {
        understood = false;
    }
    // Boxes that came up outside a send (there should be none) still show.
    printNotices(takeNotices());
    // Messages queued on the main thread are dispatched after each command, including the commands
    // that were not understood.
    pumpMessages();
    return understood;
}

LONG WINAPI reportCrash(EXCEPTION_POINTERS* info)
{
    // A crash anywhere ends the process with code 3 and a line stating the exception code, so the
    // transcript shows where it stopped.
    std::printf("crash code=0x%08lx\n", static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode));
    std::fflush(stdout);
    ExitProcess(3);
    return EXCEPTION_EXECUTE_HANDLER;
}

LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// The window is shown without being activated, so it does not take the focus. EDA_GetStaticWindows
// hands it out as the first window, and it owns the host's own boxes.
bool createHostWindow()
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = hostWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "QuorvexHostWindow";
    if (!RegisterClassA(&windowClass)) return false;
    hostWindow = CreateWindowExA(0, windowClass.lpszClassName, "Quorvex host - From:  sender@example.jp",
                                 WS_OVERLAPPEDWINDOW, 40, 40, 640, 360, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!hostWindow) return false;
    ShowWindow(hostWindow, SW_SHOWNOACTIVATE);
    UpdateWindow(hostWindow);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Binary mode keeps "\n" from becoming "\r\n", so transcript lines end the same way on every
    // system.
    _setmode(_fileno(stdout), _O_BINARY);
    SetUnhandledExceptionFilter(reportCrash);
    // The system's error dialogs are turned off, because on the main thread they would block the
    // script, and the watcher would take them for message boxes.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);

    const char* scriptPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        // The hold option may appear anywhere among the arguments. Exactly one other argument, the
        // script, must be given: a second one gives the usage message.
        if (std::strcmp(argv[i], "--notice-hold") == 0 && i + 1 < argc) {
            noticeHoldMs = static_cast<DWORD>(std::strtoul(argv[++i], nullptr, 10));
        } else if (!scriptPath) {
            scriptPath = argv[i];
        } else {
            scriptPath = nullptr;
            break;
        }
    }
    if (!scriptPath) {
        std::fprintf(stderr, "usage: quorvex-host [--notice-hold MS] SCRIPT\n");
        return 2;
    }
    std::string script;
    if (!readBinaryFile(scriptPath, script)) {
        std::fprintf(stderr, "quorvex-host: cannot read %s\n", scriptPath);
        return 2;
    }

    // The thread id is stored before the watcher starts, because the watcher reads it to enumerate
    // this thread's windows.
    mainThreadId = GetCurrentThreadId();
    dllPath = defaultDllPath();
    if (!createHostWindow()) {
        std::fprintf(stderr, "quorvex-host: cannot create the host window\n");
        return 2;
    }
    // The lock must be initialized before the watcher starts, since the watcher takes it as soon
    // as it sees a box.
    InitializeCriticalSection(&noticeLock);
    CreateThread(nullptr, 0, watchForBoxes, nullptr, 0, nullptr);

    size_t lineNumber = 0;
    size_t start = 0;
    while (start < script.size()) {
        size_t end = script.find('\n', start);
        if (end == std::string::npos) end = script.size();
        std::string line = script.substr(start, end - start);
        start = end + 1;
        // Blank and comment lines are counted too, so the number in an error line matches the
        // script file.
        ++lineNumber;
        // A trailing CR is removed, so scripts with CRLF line ends work the same as with LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> tokens;
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        if (!tokenize(line, tokens) || !runCommand(tokens)) {
            say("error line=%u %s", static_cast<unsigned>(lineNumber), line.c_str());
            // The first command that is not understood stops the script with exit code 2. A
            // complete run returns 0, and a crash exits with 3.
            return 2;
        }
    }
    return 0;
}
