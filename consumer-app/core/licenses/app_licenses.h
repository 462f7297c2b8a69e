#pragma once

#include "licenses/license_registry.h"

#include <QString>

namespace vell {

// The licences the app ships, read from text assets below assetRoot (a directory or resource
// prefix ending in "/") each time the source runs. An asset that cannot be read fails the run
// with a StorageError naming it.
LicenseSource appLicenseSource(QString assetRoot);

} // namespace vell
