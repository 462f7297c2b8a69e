#pragma once

#include <QString>

namespace vell {

// The file name of the tunnel helper program, which ships beside the app's executable.
QString helperProgramName();

} // namespace vell
