/*
 * Turns module-relative asset and icon names into resource paths under ":/VellVPN/".
 */
#include "asset_paths.h"

namespace vell {

QString assetPath(const QString& relative) {
    return QStringLiteral(":/VellVPN/") + relative;
}

QString iconAssetPath(const QString& name) {
    return assetPath(QStringLiteral("assets/icons/") + name + QStringLiteral(".svg"));
}

} // namespace vell
