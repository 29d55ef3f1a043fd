// When wallpaper mode draws its frames, and the loop that sleeps between
// them. The clock and the sleep are handed in, so the timing is tested
// without waiting.
#pragma once

#include <cstdint>
#include <functional>

namespace tellura::map {

// The first whole multiple of `everyMinutes` minutes (counted from 1970-01-01
// 00:00 UT, so 5 gives :00, :05 ... and 60 the top of each hour) strictly
// after `nowSeconds`.
std::int64_t nextFrameSeconds(std::int64_t nowSeconds, int everyMinutes);

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // The wall clock, Unix seconds.
    virtual std::int64_t now() = 0;
    // Sleeps until the wall clock reads `seconds`, or less when woken;
    // false when a stop was asked for.
    virtual bool sleepUntil(std::int64_t seconds) = 0;
};

// Draws a frame at once and then one at each due time until the clock asks
// to stop. `frame` gets the moment to show (the due time, so a picture
// drawn a little late still shows its own minute); it returns false to end
// the loop. A clock that jumped forward (a suspended machine) skips the
// frames missed and goes on from the present.
void runFrames(FrameClock& clock, int everyMinutes, const std::function<bool(std::int64_t moment)>& frame);

}  // namespace tellura::map
