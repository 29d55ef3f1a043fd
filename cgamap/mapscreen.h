// TLC35's live map: built once from pre-drawn layers held in image blocks,
// then kept alive by a polling loop that ticks the clock every second,
// shifts the world one pixel every five minutes and rebuilds every hour.
// Escape is the only key.
#pragma once

#include <string>

#include "cgamap/imageblocks.h"
#include "screens/session.h"

namespace tellura::cgamap {

class MapScreen {
public:
    // The blocks and the seconds parity outlive each visit to the map.
    MapScreen(Session& session, ImageBlocks& blocks);

    // Full build and the loop; returns the Main menu (redraw only) on Escape.
    Go run();

    // The steps the loop is made of, open to tests and benchmarks.
    void fullBuild();           // mode, map file, then as the hourly rebuild
    void hourlyRebuild();       // every layer recomputed from mapImage
    void fiveMinuteShift();     // one pixel right, compose again
    // Clock reading and clock fields; true when the key read was Escape.
    bool refresh();
    void waitForNextSecond();
    // The hourly or five-minute work due at this second, if any.
    void check();

    float greenwichHours() const { return greenwichHours_; }
    float observerColumn() const { return observerColumn_; }
    int observerRow() const { return observerRow_; }
    const std::string& moonTrend() const { return moonTrend_; }

private:
    int clockSeconds() const;
    void computeGreenwichHours();
    void computeObserverPixel();
    void buildLayers();         // steps 4-13 of the build
    void buildFiguresImage();
    void composeAndPlace();

    Session& session_;
    CgaScreen& screen_;
    ImageBlocks& blocks_;
    float greenwichHours_ = 0;
    float observerColumn_ = 0;
    int observerRow_ = 0;
    int secondsParity_ = 0;
    std::string moonTrend_ = "WAX";   // "WAX" or "WAN", set by the figures step
};

}  // namespace tellura::cgamap
