#pragma once

#include <windows.h>

#include <utility>

namespace vell {

// Owns a kernel handle; closed on every way out.
class ownedHandle {
public:
    ownedHandle() = default;
    explicit ownedHandle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ownedHandle(const ownedHandle&) = delete;
    ownedHandle& operator=(const ownedHandle&) = delete;
    ownedHandle(ownedHandle&& other) noexcept : h_(std::exchange(other.h_, nullptr)) {}
    ownedHandle& operator=(ownedHandle&& other) noexcept {
        if (this != &other) reset(std::exchange(other.h_, nullptr));
        return *this;
    }
    ~ownedHandle() { reset(); }

    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }
    HANDLE release() { return std::exchange(h_, nullptr); }
    void reset(HANDLE h = nullptr) {
        if (h_) CloseHandle(h_);
        h_ = h;
    }

private:
    HANDLE h_ = nullptr;
};

// Owns a service control manager or service handle.
class serviceHandle {
public:
    explicit serviceHandle(SC_HANDLE h = nullptr) : h_(h) {}
    serviceHandle(const serviceHandle&) = delete;
    serviceHandle& operator=(const serviceHandle&) = delete;
    ~serviceHandle() {
        if (h_) CloseServiceHandle(h_);
    }

    SC_HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }

private:
    SC_HANDLE h_;
};

// Owns memory the system allocated with LocalAlloc.
template <class T> class localMemory {
public:
    localMemory() = default;
    localMemory(const localMemory&) = delete;
    localMemory& operator=(const localMemory&) = delete;
    ~localMemory() {
        if (p_) LocalFree(p_);
    }

    T get() const { return p_; }
    T* out() { return &p_; }

private:
    T p_ = nullptr;
};

} // namespace vell
