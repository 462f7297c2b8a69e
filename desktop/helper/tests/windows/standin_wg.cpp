// Stands in for WireGuard for Windows' wg.exe: "show VellVPN latest-handshakes" prints the
// scripted lines of "wg-output.txt" beside it.
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
    // Any other command line exits 2, so a wrong call shows up as a failed tool run.
    if (argc != 4 || std::wstring(argv[1]) != L"show" || std::wstring(argv[2]) != L"VellVPN" ||
        std::wstring(argv[3]) != L"latest-handshakes")
        return 2;
    wchar_t buffer[32768];
    // GetModuleFileNameW returns the count of characters copied, so the string holds exactly this
    // program's path.
    std::wstring path(buffer, GetModuleFileNameW(nullptr, buffer, 32768));
    path = path.substr(0, path.find_last_of(L'\\') + 1) + L"wg-output.txt";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    // With no scripted file, no handshake is reported: it prints nothing and succeeds.
    if (file == INVALID_HANDLE_VALUE) return 0;
    char data[4096];
    DWORD got = 0;
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    // Copies the file to standard output in chunks until ReadFile reports end of file.
    while (ReadFile(file, data, sizeof data, &got, nullptr) && got > 0) {
        DWORD wrote = 0;
        WriteFile(out, data, got, &wrote, nullptr);
    }
    CloseHandle(file);
    return 0;
}
