#include "single_instance.h"

#include <QStandardPaths>

#include <unistd.h>

namespace vell {

// The user's runtime folder (XDG_RUNTIME_DIR, or a private one Qt makes), named with the user
// id as well, since a misconfigured session may share the folder.
InstancePlace InstancePlace::forCurrentUser() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString base = folder + QStringLiteral("/vellvpn-%1").arg(getuid());
    return {base + QStringLiteral(".lock"), base + QStringLiteral(".socket")};
}

} // namespace vell
