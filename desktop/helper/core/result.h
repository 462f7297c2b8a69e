#pragma once

#include <string>
#include <utility>

namespace vell {

// Helper failures are returned, never thrown. An empty text means success; otherwise it is a
// short lower-case reason that stays inside the process.
using error = std::string;

template <class T> struct result {
    T value{};
    error err;

    bool ok() const { return err.empty(); }
    static result failure(error why) { return result{T{}, std::move(why)}; }
};

} // namespace vell
