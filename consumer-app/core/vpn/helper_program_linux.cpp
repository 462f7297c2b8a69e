#include "vpn/helper_program.h"

#include <QProcess>

namespace vell {

QString helperProgramName() {
    return QStringLiteral("vellvpn-helper");
}

// A Linux program has no window to hide.
void prepareHelperStart(QProcess&) {}

} // namespace vell
