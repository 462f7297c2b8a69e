#include "termination_windows.h"

#include <windows.h>

#include <mutex>
#include <thread>

namespace vell {
namespace {

std::mutex watchedMutex;
connection* watched = nullptr;

// Closing the connection ends serve, which stops the tunnel; the main thread then ends the
// process. Returning earlier would let the system end it before the tunnel is down.
void terminate() {
    {
        std::lock_guard lock(watchedMutex);
        if (watched) watched->close();
    }
    Sleep(INFINITE);
}

BOOL WINAPI onConsoleEvent(DWORD type) {
    switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        terminate();
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CALLBACK onSessionMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QUERYENDSESSION) return TRUE;
    if (message == WM_ENDSESSION && wParam) terminate();
    return DefWindowProcW(window, message, wParam, lParam);
}

void runSessionWindow() {
    WNDCLASSW type{};
    type.lpfnWndProc = onSessionMessage;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = sessionWindowClass;
    if (!RegisterClassW(&type)) return;
    // Top level and never shown; WS_VISIBLE is not set.
    HWND window = CreateWindowExW(0, sessionWindowClass, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                  nullptr, type.hInstance, nullptr);
    if (!window) return;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
}

} // namespace

void watchTermination(connection& c) {
    {
        std::lock_guard lock(watchedMutex);
        watched = &c;
    }
    static const bool started = [] {
        SetConsoleCtrlHandler(onConsoleEvent, TRUE);
        std::thread(runSessionWindow).detach();
        return true;
    }();
    static_cast<void>(started);
}

void forgetTermination(connection& c) {
    std::lock_guard lock(watchedMutex);
    if (watched == &c) watched = nullptr;
}

} // namespace vell
