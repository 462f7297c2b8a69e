#include "tray_icon.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

// Writes every state's tray picture at every size into the given folder, as the Windows build
// ships them.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tray_pictures FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const vell::TrayState state :
         {vell::TrayState::notConnected, vell::TrayState::connecting, vell::TrayState::connected,
          vell::TrayState::disconnecting, vell::TrayState::error}) {
        for (const int size : vell::kTrayIconSizes) {
            const QString file = folder.filePath(vell::trayPictureName(state, size));
            if (!vell::trayPicture(state, size).save(file, "PNG")) {
                std::fprintf(stderr, "tray_pictures: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
