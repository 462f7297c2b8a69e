#include "single_instance.h"
#include "user_sid_windows.h"

#include <QDir>
#include <QStandardPaths>

namespace vell {

// Pipe names are machine-wide and anyone may create one: the name carries the user's SID and
// session, and the listener and the second start each check who is at the other end. The lock,
// one per user, lives in the user's own temporary folder under the same SID.
InstancePlace InstancePlace::forCurrentUser() {
    const QString sid = sidText(currentUserSid());
    DWORD session = 0;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (sid.isEmpty() || folder.isEmpty() || !ProcessIdToSessionId(GetCurrentProcessId(), &session))
        return {};
    return {QDir(folder).filePath(QStringLiteral("vellvpn-%1.lock").arg(sid)),
            QStringLiteral("\\\\.\\pipe\\VellVPN-instance-%1-%2").arg(sid).arg(session)};
}

} // namespace vell
