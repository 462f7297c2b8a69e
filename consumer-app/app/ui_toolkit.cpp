#include "ui_toolkit.h"

#include "app_font.h"
#include "no_network_access.h"

#include <QQmlEngine>
#include <QQuickStyle>

namespace vell {

void prepareUiToolkit() {
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    useAppFont();
}

void prepareQmlEngine(QQmlEngine& engine) {
    // Outlives every engine; the engine does not own it.
    static NoNetworkAccessFactory noNetwork;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setNetworkAccessManagerFactory(&noNetwork);
}

} // namespace vell
