#pragma once

#include <chrono>

namespace vell {

// A moment on both clocks: freshness is judged on wall time, deadlines on monotonic time.
struct instant {
    std::chrono::system_clock::time_point wall;
    std::chrono::steady_clock::time_point mono;
};

class helperClock {
public:
    virtual ~helperClock() = default;
    virtual instant now() const = 0;
};

const helperClock& systemClock();

} // namespace vell
