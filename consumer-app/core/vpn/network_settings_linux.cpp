#include "vpn/network_settings.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace vell {

namespace {

struct SettingsProgram {
    const char* name;
    const char* argument; // none when null
};

// The desktops' own network pages first; the NetworkManager connection editor, which Xfce,
// MATE and LXQt use as theirs, last.
constexpr SettingsProgram kSettingsPrograms[] = {
    {"gnome-control-center", "network"},
    {"systemsettings", "kcm_networkmanagement"},
    {"systemsettings5", "kcm_networkmanagement"},
    {"cinnamon-settings", "network"},
    {"nm-connection-editor", nullptr},
};

// Only absolute entries of PATH: a relative one would let the working directory choose the
// program.
QStringList absoluteSearchPath() {
    QStringList paths;
    const QString path = qEnvironmentVariable("PATH");
    for (const QString& entry : path.split(QDir::listSeparator(), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(entry)) paths.append(entry);
    return paths;
}

} // namespace

bool openNetworkSettings() {
    const QStringList paths = absoluteSearchPath();
    if (paths.isEmpty()) return false;
    for (const SettingsProgram& candidate : kSettingsPrograms) {
        const QString program =
            QStandardPaths::findExecutable(QString::fromLatin1(candidate.name), paths);
        if (program.isEmpty()) continue;
        QProcess process;
        process.setProgram(program);
        if (candidate.argument) process.setArguments({QString::fromLatin1(candidate.argument)});
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        return process.startDetached();
    }
    return false;
}

} // namespace vell
