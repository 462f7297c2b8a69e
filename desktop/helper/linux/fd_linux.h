/*
 * Wraps one POSIX file descriptor, with -1 meaning none: a move transfers it and leaves the source
 * empty, and release hands it out unclosed, so a caller can close it itself and check the result.
 */
#pragma once

#include <unistd.h>

namespace vell {

// Owns one file descriptor and closes it on every way out.
class uniqueFd {
public:
    uniqueFd() = default;
    explicit uniqueFd(int fd) : _fd(fd) {}
    uniqueFd(uniqueFd&& other) noexcept : _fd(other.release()) {}
    uniqueFd& operator=(uniqueFd&& other) noexcept {
        // Without this check, a self-move would close the descriptor it keeps.
        if (this != &other) reset(other.release());
        return *this;
    }
    uniqueFd(const uniqueFd&) = delete;
    uniqueFd& operator=(const uniqueFd&) = delete;
    ~uniqueFd() { reset(); }

    int get() const { return _fd; }
    explicit operator bool() const { return _fd >= 0; }
    int release() {
        const int fd = _fd;
        _fd = -1;
        return fd;
    }
    void reset(int fd = -1) {
        if (_fd >= 0) ::close(_fd);
        _fd = fd;
    }

private:
    int _fd = -1;
};

} // namespace vell
