#pragma once

#include <QString>

namespace vell {

// The file name of the tunnel helper program.
QString helperProgramName();

// Where the app starts the helper: its folder is a build setting, relative to the folder of the
// app's executable (beside it in the development trees, under the library folder once packaged).
QString helperProgramPath(const QString& appDirectory);

} // namespace vell
