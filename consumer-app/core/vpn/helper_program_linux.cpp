#include "vpn/helper_program.h"

namespace vell {

QString helperProgramName() {
    return QStringLiteral("vellvpn-helper");
}

} // namespace vell
