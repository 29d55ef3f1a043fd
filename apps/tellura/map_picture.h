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

    // The picture for a scene, labels included when asked for.
    const daynight::Frame& draw(const daynight::Scene& scene);
    const daynight::Frame& frame() const { return frame_; }
    const daynight::MapLabels* labels() const { return labels_.get(); }

private:
    MapRequest request_;
    daynight::Texture day_, night_;
    std::optional<daynight::PreparedTextures> prepared_;
    daynight::Options options_;
    std::unique_ptr<daynight::MapLabels> labels_;
    daynight::Frame frame_;
};

}  // namespace tellura::map
