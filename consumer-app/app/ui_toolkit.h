#pragma once

class QQmlEngine;

namespace vell {

// What every program that shows the app's QML does first, the app, its QML tests and the
// screenshot tool alike: the Basic style (Linux would pick Fusion) and the app's font. Needs the
// application object.
void prepareUiToolkit();

// Lets an engine find the VellVPN module, which is linked in and sits in the resources.
void addModuleImportPath(QQmlEngine& engine);

} // namespace vell
