/*
 * Builds the helper's path from the app directory, the build's helper folder and the platform's
 * program name, then removes dot segments.
 */
#include "vpn/helper_program.h"

#include "build_settings.h"

#include <QDir>

namespace vell {

QString helperProgramPath(const QString& appDirectory) {
    const QDir helperDirectory(
        QDir(appDirectory).filePath(QString::fromUtf8(build_settings::kHelperDirectory)));
    return QDir::cleanPath(helperDirectory.filePath(helperProgramName()));
}

} // namespace vell
