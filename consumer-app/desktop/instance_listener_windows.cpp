#include "instance_listener.h"

#include "desktop_limits.h"
#include "desktop_texts.h"
#include "user_sid_windows.h"

#include <QDeadlineTimer>
#include <QTimer>
#include <QWinEventNotifier>

#include <sddl.h>

#include <array>
#include <cstring>

namespace vell {

namespace {

constexpr DWORD kPipeBuffer = 64;

// Only the user may open the pipe (and read its descriptor back); the user owns it.
std::wstring pipeSddl(const QString& sid) {
    return QStringLiteral("O:%1D:P(A;;GA;;;%1)").arg(sid).toStdWString();
}

} // namespace

// One pipe instance, served a client at a time: connect, read the request, disconnect, again.
// The overlapped operations complete into one event that Qt's event loop watches.
struct InstanceListener::Native {
    enum class Step { connecting, reading };

    HANDLE pipe = INVALID_HANDLE_VALUE;
    HANDLE event = nullptr;
    OVERLAPPED overlapped{};
    Step step = Step::connecting;
    bool connectedAtOnce = false;
    std::array<char, 8> buffer{};
    QByteArray received;
    std::unique_ptr<QWinEventNotifier> notifier;
    // A client that connects and sends nothing is let go after this.
    QTimer patience;

    ~Native() {
        notifier.reset();
        if (pipe != INVALID_HANDLE_VALUE) {
            DWORD unused = 0;
            if (CancelIoEx(pipe, &overlapped))
                GetOverlappedResult(pipe, &overlapped, &unused, TRUE);
            CloseHandle(pipe);
        }
        if (event) CloseHandle(event);
    }

    bool create(const QString& name) {
        const QString sid = sidText(currentUserSid());
        if (sid.isEmpty()) return false;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
                pipeSddl(sid).c_str(), SDDL_REVISION_1, &descriptor, nullptr))
            return false;
        SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
        // The first instance only: a pipe of this name made by anyone else makes this fail,
        // instead of adding an instance beside theirs.
        pipe = CreateNamedPipeW(
            reinterpret_cast<const wchar_t*>(name.utf16()),
            PIPE_ACCESS_INBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
            kPipeBuffer, 0, &attributes);
        LocalFree(descriptor);
        if (pipe == INVALID_HANDLE_VALUE) return false;
        event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        overlapped.hEvent = event;
        return event != nullptr;
    }

    // Waits for the next client; false when the pipe can serve none.
    bool awaitClient() {
        patience.stop();
        DisconnectNamedPipe(pipe);
        step = Step::connecting;
        received.clear();
        if (ConnectNamedPipe(pipe, &overlapped)) return true;
        switch (GetLastError()) {
        case ERROR_IO_PENDING:
            return true;
        case ERROR_PIPE_CONNECTED:
            connectedAtOnce = true;
            SetEvent(event);
            return true;
        default:
            return false;
        }
    }

    bool read() {
        const DWORD wanted = static_cast<DWORD>(std::strlen(desktop_texts::kShowRequest)) -
                             static_cast<DWORD>(received.size());
        if (ReadFile(pipe, buffer.data(), wanted, nullptr, &overlapped)) return true;
        return GetLastError() == ERROR_IO_PENDING;
    }

    // One completed step; true when the request was read whole and is the one that counts.
    bool advance(bool& serving) {
        ResetEvent(event);
        DWORD transferred = 0;
        const bool done =
            connectedAtOnce || GetOverlappedResult(pipe, &overlapped, &transferred, FALSE);
        connectedAtOnce = false;
        const std::size_t size = std::strlen(desktop_texts::kShowRequest);
        bool requested = false;
        if (done && step == Step::connecting) {
            step = Step::reading;
            patience.start();
            if (read()) {
                serving = true;
                return false;
            }
        } else if (done && transferred > 0) {
            received.append(buffer.data(), static_cast<qsizetype>(transferred));
            if (static_cast<std::size_t>(received.size()) < size && read()) {
                serving = true;
                return false;
            }
            requested = received == desktop_texts::kShowRequest;
        }
        serving = awaitClient();
        return requested;
    }
};

InstanceListener::InstanceListener(const QString& serverName, QObject* parent)
    : QObject(parent), _native(std::make_unique<Native>()) {
    Native& native = *_native;
    if (!native.create(serverName) || !native.awaitClient()) {
        _native = std::make_unique<Native>();
        return;
    }
    native.patience.setSingleShot(true);
    native.patience.setInterval(desktop_limits::kInstanceConnectLimit);
    QObject::connect(&native.patience, &QTimer::timeout, this,
                     [&native] { CancelIoEx(native.pipe, &native.overlapped); });
    native.notifier = std::make_unique<QWinEventNotifier>(native.event);
    QObject::connect(native.notifier.get(), &QWinEventNotifier::activated, this, [this] {
        bool serving = false;
        const bool requested = _native->advance(serving);
        if (!serving) _native->notifier->setEnabled(false);
        if (requested) emit showRequested();
    });
}

InstanceListener::~InstanceListener() = default;

bool InstanceListener::listening() const {
    return _native->notifier != nullptr && _native->notifier->isEnabled();
}

bool askToShow(const QString& serverName, std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    const auto* name = reinterpret_cast<const wchar_t*>(serverName.utf16());
    while (true) {
        // Identification only: a server that is not the user's cannot act as the user.
        HANDLE pipe = CreateFileW(name, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        if (pipe == INVALID_HANDLE_VALUE) {
            if (GetLastError() != ERROR_PIPE_BUSY || deadline.hasExpired()) return false;
            WaitNamedPipeW(name, static_cast<DWORD>(std::max<qint64>(deadline.remainingTime(), 1)));
            continue;
        }
        ULONG server = 0;
        const DWORD size = static_cast<DWORD>(std::strlen(desktop_texts::kShowRequest));
        DWORD written = 0;
        // Another user may have made a pipe of this name first; nothing is said to it.
        const bool sent = GetNamedPipeServerProcessId(pipe, &server) && runsAsCurrentUser(server) &&
                          WriteFile(pipe, desktop_texts::kShowRequest, size, &written, nullptr) &&
                          written == size;
        CloseHandle(pipe);
        return sent;
    }
}

} // namespace vell
