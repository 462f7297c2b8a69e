#pragma once

#include <QtGlobal>

#include <chrono>

// The sizes and time-outs of the helper process transport, in one place.
namespace vell::transport_limits {

// The helper accepts lines of up to 16383 bytes; every request let through fits.
inline constexpr qsizetype kMaxRequestBytes = 16'000;
inline constexpr std::chrono::milliseconds kResponseLimit{95'000};
// Unread output held from the helper, far above any status line, so that a helper writing an
// endless line fails its request instead of filling memory.
inline constexpr qsizetype kMaxHeldOutputBytes = 64 * 1024;
// A helper whose input was closed ends within about 30 s (its wait for the broker); one still
// running after this is asked to terminate, and killed if it is still there a little later.
inline constexpr std::chrono::milliseconds kExitGrace{60'000};
inline constexpr std::chrono::milliseconds kKillGrace{5'000};
// How often a new session that waits for the old helpers to exit looks again, besides being
// woken by each exit.
inline constexpr std::chrono::milliseconds kSettleCheck{1'000};
// How long the transport's destruction, at the end of the app's run, waits for helpers to exit
// before it kills them.
inline constexpr std::chrono::milliseconds kFinalExitWait{3'000};

} // namespace vell::transport_limits
