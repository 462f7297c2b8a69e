/*
 * Gives the helper's Windows file name and hides its window at start.
 */
#include "vpn/helper_program.h"

#include <QProcess>

#include <windows.h>

namespace vell {

QString helperProgramName() {
    return QStringLiteral("vellvpn-helper.exe");
}

void prepareHelperStart(QProcess& process) {
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* arguments) {
        // Without this flag, CreateProcess ignores wShowWindow.
        arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        arguments->startupInfo->wShowWindow = SW_HIDE;
    });
}

} // namespace vell
