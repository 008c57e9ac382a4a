// quorvex-console-read CODEPAGE PROGRAM [ARGS...]: runs PROGRAM in a console
// of its own whose output code page is CODEPAGE, then reads the console's
// screen back as characters (ReadConsoleOutputCharacterW) and prints it to
// this helper's original standard output as UTF-8, one screen line per line
// without trailing blanks, followed by "exit=N". What the program wrote is
// judged as a user at that console would see it.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

void writeUtf8(HANDLE out, const std::wstring& text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], length, nullptr,
                            nullptr);
    }
    DWORD written = 0;
    WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// The command line of PROGRAM and its arguments, each quoted.
std::wstring childCommandLine(LPWSTR* argv, int argc)
{
    std::wstring line;
    for (int i = 2; i < argc; ++i) {
        if (!line.empty()) line += L' ';
        line += L'"';
        line += argv[i];
        line += L'"';
    }
    return line;
}

}  // namespace

int main()
{
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3) {
        writeUtf8(out, L"usage: quorvex-console-read CODEPAGE PROGRAM [ARGS...]\n");
        return 2;
    }
    FreeConsole();
    if (!AllocConsole()) {
        writeUtf8(out, L"no console: AllocConsole failed\n");
        return 3;
    }
    const UINT codePage = static_cast<UINT>(_wtoi(argv[1]));
    if (!SetConsoleOutputCP(codePage)) {
        writeUtf8(out, L"no console: SetConsoleOutputCP failed\n");
        return 3;
    }

    // Wide enough that no line of the tool wraps on the screen.
    SetConsoleScreenBufferSize(GetStdHandle(STD_OUTPUT_HANDLE), COORD{400, 200});

    std::wstring command = childCommandLine(argv, argc);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        writeUtf8(out, L"cannot start the program\n");
        return 3;
    }
    WaitForSingleObject(process.hProcess, 60000);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);

    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info = {};
    if (screen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen, &info)) {
        writeUtf8(out, L"no console: cannot read the screen buffer\n");
        return 3;
    }
    std::wstring text;
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, &line[0], static_cast<DWORD>(line.size()), COORD{0, y}, &read);
        line.resize(read);
        const std::size_t end = line.find_last_not_of(L' ');
        line.resize(end == std::wstring::npos ? 0 : end + 1);
        if (y < info.dwCursorPosition.Y || !line.empty()) text += line + L"\n";
    }
    text += L"exit=" + std::to_wstring(exitCode) + L"\n";
    writeUtf8(out, text);
    return 0;
}
