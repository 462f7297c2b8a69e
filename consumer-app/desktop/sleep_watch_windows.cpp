#include "sleep_watch.h"

#include <QMetaObject>

#include <windows.h>

namespace vell {

namespace {

constexpr wchar_t kWindowClass[] = L"VellVPNSleepWatch";

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_POWERBROADCAST) return DefWindowProcW(window, message, wParam, lParam);
    auto* watch = reinterpret_cast<QObject*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The resume every wake-up brings; the one after a user's input follows it.
    if (watch && (wParam == PBT_APMSUSPEND || wParam == PBT_APMRESUMEAUTOMATIC))
        QMetaObject::invokeMethod(watch, "_prepareForSleep", Qt::DirectConnection,
                                  Q_ARG(bool, wParam == PBT_APMSUSPEND));
    return TRUE;
}

} // namespace

// A hidden top-level window: a message-only window is sent no broadcasts. Its messages arrive
// through Qt's event loop, on this thread.
struct SleepWatch::Native {
    HWND window = nullptr;

    ~Native() {
        if (window) DestroyWindow(window);
    }
};

SleepWatch::SleepWatch(const DesktopChannels&, QObject* parent)
    : QObject(parent), _native(std::make_unique<Native>()) {
    const HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = module;
    windowClass.lpszClassName = kWindowClass;
    // Registered once per process; a second registration fails harmlessly.
    RegisterClassExW(&windowClass);
    _native->window = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP, 0, 0, 0, 0,
                                      nullptr, nullptr, module, nullptr);
    if (_native->window)
        SetWindowLongPtrW(_native->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

SleepWatch::~SleepWatch() = default;

} // namespace vell
