#include "single_instance.h"

#include <QStandardPaths>

#include <windows.h>

namespace vell {

// Pipe names are machine-wide on Windows: the user's name keeps each user's instance apart,
// and the lock lives in the user's own temporary folder.
InstancePlace InstancePlace::forCurrentUser() {
    wchar_t name[256];
    DWORD size = 256;
    const QString user = GetUserNameW(name, &size)
                             ? QString::fromWCharArray(name, static_cast<int>(size) - 1)
                             : QStringLiteral("unknown");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return {folder + QStringLiteral("/vellvpn-%1.lock").arg(user),
            QStringLiteral("VellVPN-%1").arg(user)};
}

} // namespace vell
