#include "ui_toolkit.h"

#include "app_font.h"

#include <QQmlEngine>
#include <QQuickStyle>

namespace vell {

void prepareUiToolkit() {
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    useAppFont();
}

void addModuleImportPath(QQmlEngine& engine) {
    engine.addImportPath(QStringLiteral("qrc:/"));
}

} // namespace vell
