#pragma once

#include <functional>
#include <utility>

namespace vell {

// A value the screens observe, and the value they were last told about. The controller changes
// values while an operation runs and tells the screens at its own points; only what differs from
// the last telling is announced.
template <class T, class Same = std::equal_to<T>> class Published {
public:
    Published() = default;
    explicit Published(T value) : _value(value), _told(std::move(value)) {}

    const T& get() const { return _value; }
    void set(T value) { _value = std::move(value); }
    // True, once, when the value differs from the one last told.
    bool tell() {
        if (Same{}(_value, _told)) return false;
        _told = _value;
        return true;
    }

private:
    T _value{};
    T _told{};
};

} // namespace vell
