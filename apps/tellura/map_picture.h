// One picture of `tellura map` from a request: the maps read once and
// prepared for the size, the labels' font opened once, and a frame drawn
// for any moment.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/tellura/map_options.h"
#include "daynight/daynight.h"
#include "daynight/labels/labels.h"
#include "daynight/threads.h"

namespace tellura::map {

daynight::Options optionsFor(const MapRequest& request, int width, int height);

class MapPicture {
public:
    // Reads the maps in `textures` and the labels' font. false with a
    // message when one cannot be read.
    bool open(const MapRequest& request, const std::filesystem::path& textures, std::string& error);

    // Prepares the maps for a size (again only when it changed).
    void resize(int width, int height);
    int width() const { return options_.width; }
    int height() const { return options_.height; }

    daynight::Options& options() { return options_; }

    // The picture for a scene, labels included when asked for; on all
    // cores unless `oneThread` (a window's timed redraw, where the CPU
    // spent counts and the latency does not).
    const daynight::Frame& draw(const daynight::Scene& scene, bool oneThread = false);
    // The last frame brought to a new scene on this thread, drawing only
    // what changed (daynight::updateInto); the boxes that did.
    std::vector<daynight::PixelBox> update(const daynight::Scene& scene);
    const daynight::Frame& frame() const { return frame_; }
    const daynight::MapLabels* labels() const { return labels_.get(); }

private:
    // A globe seen from a point that stays (the observer, a place) has its
    // maps sampled for that view once.
    void prepareView(const daynight::Scene& scene);

    MapRequest request_;
    daynight::ThreadBands bands_;
    daynight::Texture day_, night_;
    std::optional<daynight::PreparedTextures> prepared_;
    daynight::Options options_;
    std::unique_ptr<daynight::MapLabels> labels_;
    daynight::Frame frame_;
};

}  // namespace tellura::map
