// The real clock of wallpaper mode: sleeps on a wall-clock timer, so a
// frame comes on its minute after a suspend too, and wakes at once on
// SIGTERM or SIGINT.
#pragma once

#include <cstdint>

#include "apps/tellura/frame_schedule.h"

namespace tellura::map {

class WallClock final : public FrameClock {
public:
    // Blocks SIGTERM and SIGINT for the process (call before any thread is
    // started) and takes them through a descriptor instead.
    WallClock();
    ~WallClock() override;
    WallClock(const WallClock&) = delete;
    WallClock& operator=(const WallClock&) = delete;

    bool ready() const { return timer_ >= 0 && signals_ >= 0; }
    std::int64_t now() override;
    bool sleepUntil(std::int64_t seconds) override;
    // A stop asked for since the last look, without sleeping.
    bool stopAsked();
    // Waits for the child `pid` to end and gives its status; false when a
    // stop came first (the child is left to finish on its own).
    bool waitForChild(int pid, int& status);

private:
    int timer_ = -1, signals_ = -1;
    bool stopped_ = false;
};

}  // namespace tellura::map
