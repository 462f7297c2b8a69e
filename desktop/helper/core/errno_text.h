#pragma once

#include "result.h"

namespace vell {

// "what: " and the system's text for the current errno.
error errnoText(const char* what);

} // namespace vell
