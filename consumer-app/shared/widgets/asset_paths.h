#pragma once

#include <QString>

namespace vell {

// Where the app's own assets sit in its resources: below the QML module, so that an asset
// path relative to a QML file ("assets/flags/gb.png") names the same file.
QString assetPath(const QString& relative);
QString iconAssetPath(const QString& name);

} // namespace vell
