#include "apps/tellura/frame_schedule.h"

namespace tellura::map {

std::int64_t nextFrameSeconds(std::int64_t nowSeconds, int everyMinutes) {
    const std::int64_t period = std::int64_t(everyMinutes) * 60;
    // Floor division, for moments before 1970 as well.
    std::int64_t periods = nowSeconds / period;
    if (nowSeconds % period < 0) --periods;
    return (periods + 1) * period;
}

void runFrames(FrameClock& clock, int everyMinutes, const std::function<bool(std::int64_t)>& frame) {
    std::int64_t now = clock.now();
    if (!frame(now)) return;
    std::int64_t due = nextFrameSeconds(now, everyMinutes);
    for (;;) {
        // A wake before the due time (a changed clock) sleeps again.
        while ((now = clock.now()) < due)
            if (!clock.sleepUntil(due)) return;
        // Late by whole periods: show the present, not every missed frame.
        if (now >= due + std::int64_t(everyMinutes) * 60) due = nextFrameSeconds(now, everyMinutes) - everyMinutes * 60;
        if (!frame(due)) return;
        due = nextFrameSeconds(due, everyMinutes);
    }
}

}  // namespace tellura::map
