/*
 * RAII owners for three kinds of Windows resources: kernel handles, service control handles and
 * memory from LocalAlloc. Each one releases its resource in its destructor and cannot be copied.
 * Only the kernel handle owner can be moved, released or reset; the other two hold their resource
 * until they are destroyed. Callers either pass a raw value in or, for local memory, let the
 * system write the pointer through out(), and then read it back with get().
 */
#pragma once

#include <windows.h>

#include <utility>

namespace vell {

// Owns a kernel handle; closed on every way out.
class ownedHandle {
public:
    ownedHandle() = default;
    // INVALID_HANDLE_VALUE is stored as null, so both failure values that Win32 returns read as
    // empty in the bool test and are skipped by reset.
    explicit ownedHandle(HANDLE h) : _h(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ownedHandle(const ownedHandle&) = delete;
    ownedHandle& operator=(const ownedHandle&) = delete;
    ownedHandle(ownedHandle&& other) noexcept : _h(std::exchange(other._h, nullptr)) {}
    ownedHandle& operator=(ownedHandle&& other) noexcept {
        if (this != &other) reset(std::exchange(other._h, nullptr));
        return *this;
    }
    ~ownedHandle() { reset(); }

    HANDLE get() const { return _h; }
    explicit operator bool() const { return _h != nullptr; }
    HANDLE release() { return std::exchange(_h, nullptr); }
    // The handle already held is closed before the new one is stored, so passing the current
    // handle back in would leave a closed handle stored.
    void reset(HANDLE h = nullptr) {
        if (_h) CloseHandle(_h);
        _h = h;
    }

private:
    HANDLE _h = nullptr;
};

// Owns a service control manager or service handle.
class serviceHandle {
public:
    explicit serviceHandle(SC_HANDLE h = nullptr) : _h(h) {}
    serviceHandle(const serviceHandle&) = delete;
    serviceHandle& operator=(const serviceHandle&) = delete;
    ~serviceHandle() {
        if (_h) CloseServiceHandle(_h);
    }

    SC_HANDLE get() const { return _h; }
    explicit operator bool() const { return _h != nullptr; }

private:
    SC_HANDLE _h;
};

// Owns memory the system allocated with LocalAlloc.
template <class T> class localMemory {
public:
    localMemory() = default;
    localMemory(const localMemory&) = delete;
    localMemory& operator=(const localMemory&) = delete;
    ~localMemory() {
        if (_p) LocalFree(_p);
    }

    T get() const { return _p; }
    // Hands the system the address of the owned pointer so an allocating API can fill it; the
    // destructor frees whatever pointer ends up there.
    T* out() { return &_p; }

private:
    T _p = nullptr;
};

} // namespace vell
