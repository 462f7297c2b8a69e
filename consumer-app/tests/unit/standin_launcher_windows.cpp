// Stands in for the helper's launcher: answers each request line with how it was started, as the
// message of a disconnected status: "hidden" or "shown", then its arguments.
#include <windows.h>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const bool hidden =
        (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 && startup.wShowWindow == SW_HIDE;
    std::string how = hidden ? "hidden" : "shown";
    for (int i = 1; i < argc; ++i)
        how += std::string(" ") + argv[i];
    std::string line;
    while (std::getline(std::cin, line))
        std::cout << R"({"ok":true,"status":{"phase":"disconnected","message":")" << how << "\"}}"
                  << std::endl;
    return 0;
}
