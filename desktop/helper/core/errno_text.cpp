/*
 * Builds "what: reason" from errno, which is copied at once so the string building cannot change
 * it.
 */
#include "errno_text.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace vell {

error errnoText(const char* what) {
    const int code = errno;
    return std::string(what) + ": " + std::strerror(code);
}

} // namespace vell
