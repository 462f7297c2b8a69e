/*
 * Provides one process-wide helperClock that reads the real wall and steady clocks on each call.
 */
#include "clock.h"

namespace vell {
namespace {

class realClock final : public helperClock {
public:
    instant now() const override {
        return {std::chrono::system_clock::now(), std::chrono::steady_clock::now()};
    }
};

} // namespace

const helperClock& systemClock() {
    static const realClock instance;
    return instance;
}

} // namespace vell
