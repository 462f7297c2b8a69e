#pragma once

class QQmlEngine;

namespace vell {

// What every program that shows the app's QML does first, the app, its QML tests and the
// screenshot tool alike: the Basic style (Linux would pick Fusion) and the app's font. Needs the
// application object.
void prepareUiToolkit();

// Readies an engine for the app's QML before it loads anything: it finds the VellVPN module,
// which is linked in and sits in the resources, and it has no network access at all.
void prepareQmlEngine(QQmlEngine& engine);

} // namespace vell
