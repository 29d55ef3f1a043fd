/*
 * Holds what is needed to draw one map again and again: the options, the decoded maps, the
 * textures prepared for the current size, the labels and the frame. open must succeed first, as it
 * reads the maps and prepares them through resize. draw and update then both bring the globe's
 * view up to date and work on the same frame.
 */
#include "apps/tellura/map_picture.h"

#include <future>

#include "daynight/texture_file.h"

namespace tellura::map {

daynight::Options optionsFor(const MapRequest& request, int width, int height) {
    using daynight::Options;
    Options o;
    o.projection = request.projection == Projection::Globe ? daynight::Projection::Kind::globe
                                                           : daynight::Projection::Kind::flat;
    o.width = width;
    o.height = height;
    // There is no default branch: a kind added to Centre needs its own case, or the option keeps
    // its starting value.
    switch (request.centre.kind) {
    case Centre::Longitude: o.centre = Options::Centre::longitude; break;
    case Centre::Sun: o.centre = Options::Centre::sun; break;
    case Centre::Observer: o.centre = Options::Centre::observer; break;
    }
    o.centreLongitude = request.centre.longitudeEast;
    switch (request.lookFrom.kind) {
    case LookFrom::Observer: o.lookFrom = Options::LookFrom::observer; break;
    case LookFrom::Sun: o.lookFrom = Options::LookFrom::sun; break;
    case LookFrom::Moon: o.lookFrom = Options::LookFrom::moon; break;
    case LookFrom::Point: o.lookFrom = Options::LookFrom::point; break;
    }
    o.lookFromPoint = {request.lookFrom.latitude, request.lookFrom.longitudeEast};
    o.labels = request.labels;
    return o;
}

bool MapPicture::open(const MapRequest& request, const std::filesystem::path& textures, std::string& error) {
    request_ = request;
    // Width and height are used as they stand, so a 0 meaning the default size has to be replaced
    // before open.
    const int w = request.width, h = request.height;
    options_ = optionsFor(request, w, h);
    try {
        // A window may grow to the screen: its maps are read whole.
        const int need = request.action == MapRequest::Window
                             ? 0
                             : daynight::textureWidthFor({options_.projection, w, h});
        // The two maps are decoded at once, one on another thread.
        auto night = std::async(std::launch::async, [&] {
            return daynight::readTexture((textures / daynight::nightTextureFile).string(), need);
        });
        try {
            day_ = daynight::readTexture((textures / daynight::dayTextureFile).string(), need);
        } catch (...) {
            // The other thread uses need and textures by reference, so it has to finish before the
            // error leaves this scope. The night map's own error, if any, is dropped.
            night.wait();
            throw;
        }
        // get throws again here whatever the other thread threw, so a bad night map ends in the
        // same handler as a bad day map.
        night_ = night.get();
    } catch (const daynight::TextureError& e) {
        error = e.what();
        return false;
    }
    if (request.labels) {
        try {
            labels_ = std::make_unique<daynight::MapLabels>(daynight::defaultLabelFont());
        } catch (const daynight::FontError& e) {
            error = e.what();
            return false;
        }
        // A plain pointer into labels_, which must therefore live as long as options_ is drawn
        // with.
        options_.painter = labels_.get();
    }
    options_.width = 0;   // prepared on the first resize
    resize(w, h);
    // Only a window changes size: the others need no second preparation.
    if (request.action != MapRequest::Window) {
        // From here on resize works only for the size already prepared; another one would be built
        // from empty maps.
        day_ = {};
        night_ = {};
    }
    return true;
}

void MapPicture::resize(int width, int height) {
    if (prepared_ && width == options_.width && height == options_.height) return;
    options_.width = width;
    options_.height = height;
    // Frees the old textures before the new ones are built, so that both are not held in memory
    // together. A globe view prepared in them goes too.
    prepared_.reset();
    prepared_ = daynight::prepareTextures(day_, night_, {options_.projection, width, height}, &bands_);
}

void MapPicture::prepareView(const daynight::Scene& scene) {
    using daynight::Options;
    if (options_.projection != daynight::Projection::Kind::globe) return;
    std::optional<daynight::GeoPoint> fixed;
    // Only the observer and a given point stay put between frames. For the Sun and the Moon fixed
    // stays empty and no view is prepared.
    if (options_.lookFrom == Options::LookFrom::observer) fixed = scene.observer.where;
    if (options_.lookFrom == Options::LookFrom::point) fixed = options_.lookFromPoint;
    // A one-off picture gains nothing from it: sampling the view costs a
    // picture's worth.
    if (!fixed || request_.action == MapRequest::Render) return;
    const daynight::PreparedTextures& p = *prepared_;
    // An unchanged viewpoint is copied from the same numbers, so exact comparison is enough; a
    // moved observer leads to a new view.
    if (p.viewPrepared && p.view.latitude == fixed->latitude && p.view.longitude == fixed->longitude) return;
    daynight::prepareGlobeView(*prepared_, *fixed);
}

// The reference is to the one frame kept here, which the next draw or update changes.
const daynight::Frame& MapPicture::draw(const daynight::Scene& scene, bool oneThread) {
    prepareView(scene);
    options_.bands = oneThread ? nullptr : &bands_;
    daynight::renderInto(frame_, scene, options_, *prepared_);
    return frame_;
}

std::vector<daynight::PixelBox> MapPicture::update(const daynight::Scene& scene) {
    prepareView(scene);
    // Set anew because an earlier draw may have left the pointer to bands_ in the options.
    options_.bands = nullptr;
    return daynight::updateInto(frame_, scene, options_, *prepared_);
}

}  // namespace tellura::map
