#include "platform_windows.h"

#include <windows.h>

// GUI subsystem: no console window in any role.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    vell::windowsPlatform p(vell::systemHost(), vell::runasStarter());
    return vell::helperMain(vell::programArguments(), p);
}
