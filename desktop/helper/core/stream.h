#pragma once

#include "result.h"

#include <cstddef>
#include <string_view>

namespace vell {

// Byte streams the protocol runs over: the broker's pipe connection, or memory in tests.
class byteReader {
public:
    virtual ~byteReader() = default;
    // Blocks until at least one byte is read; 0 means the end of input.
    virtual result<std::size_t> read(char* buffer, std::size_t size) = 0;
};

class byteWriter {
public:
    virtual ~byteWriter() = default;
    // Writes all the bytes or fails.
    virtual error write(std::string_view bytes) = 0;
};

} // namespace vell
