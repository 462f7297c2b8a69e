#pragma once

#include <QString>

class QProcess;

namespace vell {

// The file name of the tunnel helper program.
QString helperProgramName();

// Sets up the helper's start the platform's way: on Windows with its window hidden.
void prepareHelperStart(QProcess& process);

// Where the app starts the helper: its folder is a build setting, relative to the folder of the
// app's executable (beside it in the development trees, under the library folder once packaged).
QString helperProgramPath(const QString& appDirectory);

} // namespace vell
