// TLC35's live map: built once from pre-drawn layers held in image blocks,
// then kept alive by a polling loop that ticks the clock every second,
// shifts the world one pixel every five minutes and rebuilds every hour.
// Escape is the only key.
#pragma once

#include <string>

#include "cgamap/imageblocks.h"
#include "cgamap/state.h"
#include "screens/session.h"

namespace tellura::cgamap {

class MapScreen {
public:
    // The blocks and the map state, the program's, outlive each visit.
    explicit MapScreen(Tlc35& app);

    // Full build and the loop; returns the Main menu (redraw only) on Escape.
    Go run();

    // The steps the loop is made of, open to tests and benchmarks.
    void fullBuild();           // mode, map file, then as the hourly rebuild
    void hourlyRebuild();       // every layer recomputed from mapImage
    void fiveMinuteShift();     // one pixel right, compose again
    // Clock reading and clock fields; true when the key read was Escape.
    bool refresh();
    bool waitForNextSecond();   // true: Esc was pressed meanwhile
    // The hourly or five-minute work due at this second, if any.
    void check();

    const MapState& state() const { return map_; }
    float greenwichHours() const { return map_.greenwichHours; }
    float observerColumn() const { return map_.observerColumn; }
    int observerRow() const { return map_.observerRow; }
    const std::string& moonTrend() const { return map_.moonTrend; }

private:
    int clockSeconds() const;
    void computeGreenwichHours();
    void computeObserverPixel();
    void buildLayers();         // the sky, terminator, figures, panel and shifted map
    void buildFiguresImage();
    void composeAndPlace();

    Session& session_;
    CgaScreen& screen_;
    ImageBlocks& blocks_;
    MapState& map_;
};

}  // namespace tellura::cgamap
