#pragma once

#include "crypto.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vell {

// Heap storage that is overwritten before it is given back, for containers that may hold the
// device's private key.
template <class T> struct wipingAllocator {
    using value_type = T;

    wipingAllocator() = default;
    template <class U> wipingAllocator(const wipingAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return std::allocator<T>{}.allocate(n); }
    void deallocate(T* p, std::size_t n) noexcept {
        wipe(p, n * sizeof(T));
        std::allocator<T>{}.deallocate(p, n);
    }

    template <class U> bool operator==(const wipingAllocator<U>&) const noexcept { return true; }
};

using wipedString = std::basic_string<char, std::char_traits<char>, wipingAllocator<char>>;

// A JSON document whose strings, keys and containers all live in wiped storage.
using wipedJson = nlohmann::basic_json<std::map, std::vector, wipedString, bool, std::int64_t,
                                       std::uint64_t, double, wipingAllocator>;

// Strict JSON (one value, nothing but white space after it); discarded on any error. The
// parser's own buffers are wiped as well, and its error texts hold none of the input.
wipedJson parseWiped(std::string_view text);

} // namespace vell
