#include "app_font.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace vell {

// Desktops here differ in their fonts and many have none with distinct 400, 500 and 600
// weights, so the app brings its own, loaded from the resources of this file's library rather
// than through the system's font configuration.
void useAppFont() {
    QString family;
    for (const char* face : {"Regular", "Medium", "SemiBold"}) {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral(":/vellvpn/fonts/Inter-%1.otf").arg(QLatin1String(face)));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) family = families.first();
    }
    if (family.isEmpty()) return;
    QFont font(family);
    font.setPixelSize(15);
    QGuiApplication::setFont(font);
}

} // namespace vell
