#include "single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vell {

namespace {

// A folder of the user's alone: made with mode 0700 when missing, and used only when it is a
// real folder (not a symbolic link), owned by the user, with mode 0700.
bool privateFolder(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    return ::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 07777) == 0700;
}

// The user's runtime folder (XDG_RUNTIME_DIR, or the private one Qt makes, which Qt checks);
// without one, a folder of the app's own in the user's cache folder, which nobody else can
// prepare in advance.
QString instanceFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) return runtime;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) return {};
    const QString folder = cache + QStringLiteral("/vellvpn-runtime");
    return privateFolder(folder) ? folder : QString();
}

} // namespace

// Named with the user id as well, since a misconfigured session may share the runtime folder.
InstancePlace InstancePlace::forCurrentUser() {
    const QString folder = instanceFolder();
    if (folder.isEmpty()) return {};
    const QString base = folder + QStringLiteral("/vellvpn-%1").arg(getuid());
    return {base + QStringLiteral(".lock"), base + QStringLiteral(".socket")};
}

} // namespace vell
