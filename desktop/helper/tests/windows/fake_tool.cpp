// A scriptable child process for the tests:
//   args A...       prints each argument on its own line (UTF-8)
//   sleep MS        sleeps, then exits 0
//   chatty BYTES    writes BYTES to standard output and to standard error, interleaved
//   exit CODE       writes to standard error and exits with CODE
//   stdin           reads standard input to its end and prints the byte count
//   echo-pipe NAME  connects to the pipe and echoes it until it ends
//   echo-once NAME  connects to the pipe, echoes one read, and exits
//   env             prints each environment entry on its own line (UTF-8)
//   set-event H     signals the event whose handle value is H (decimal), if it has one
#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace {

void put(HANDLE h, const std::string& text) {
    DWORD wrote = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr);
}

std::string utf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

int echo(const wchar_t* name, bool once) {
    HANDLE pipe = INVALID_HANDLE_VALUE;
    for (int i = 0; i < 100 && pipe == INVALID_HANDLE_VALUE; ++i) {
        pipe =
            CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (pipe == INVALID_HANDLE_VALUE) Sleep(50);
    }
    if (pipe == INVALID_HANDLE_VALUE) return 3;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        DWORD wrote = 0;
        if (!WriteFile(pipe, buffer, got, &wrote, nullptr)) break;
        if (once) break;
    }
    CloseHandle(pipe);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"args") {
        for (int i = 2; i < argc; ++i)
            put(out, utf8(argv[i]) + "\n");
        return 0;
    }
    if (mode == L"sleep" && argc == 3) {
        Sleep(static_cast<DWORD>(_wtoi(argv[2])));
        return 0;
    }
    if (mode == L"chatty" && argc == 3) {
        const std::string chunk(1024, 'x');
        for (int left = _wtoi(argv[2]); left > 0; left -= 1024) {
            put(err, chunk);
            put(out, chunk);
        }
        return 0;
    }
    if (mode == L"exit" && argc == 3) {
        put(err, "failing on purpose");
        return _wtoi(argv[2]);
    }
    if (mode == L"stdin") {
        char buffer[4096];
        DWORD got = 0;
        std::size_t total = 0;
        while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, nullptr) &&
               got > 0)
            total += got;
        put(out, std::to_string(total));
        return 0;
    }
    if (mode == L"env") {
        wchar_t* block = GetEnvironmentStringsW();
        for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1)
            put(out, utf8(entry) + "\n");
        FreeEnvironmentStringsW(block);
        return 0;
    }
    if (mode == L"set-event" && argc == 3) {
        const auto value = static_cast<std::uintptr_t>(_wcstoui64(argv[2], nullptr, 10));
        put(out, SetEvent(reinterpret_cast<HANDLE>(value)) ? "set" : "no handle");
        return 0;
    }
    if ((mode == L"echo-pipe" || mode == L"echo-once") && argc == 3)
        return echo(argv[2], mode == L"echo-once");
    return 64;
}
