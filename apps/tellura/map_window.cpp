/*
 * Runs a live map window as one loop: render when due, stamp a clock on the frame, show what
 * changed, sleep until the next second or render, then act on input. The clock is drawn straight
 * into the picture's own frame, so its patch keeps the map pixels it covers and puts them back
 * before a partial update. Moves and resizes only change options and flags; the next pass does the
 * drawing, so that several of them cost one render.
 */
#include "apps/tellura/map_window.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <numbers>

#include "apps/tellura/map_inputs.h"
#include "apps/tellura/picture_file.h"
#include "daynight/labels/labels.h"
#include "platform/sdl/picture_window.h"

namespace tellura::map {

namespace fs = std::filesystem;

namespace {

// Real time rather than a monotonic clock, because the value is both shown as UT and turned into
// the scene's moment.
double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// The clock in the picture's lower left corner: its box, the pixels of the
// rendered picture below it, and drawing it for a second.
class ClockPatch {
public:
    // Call it after every render and before draw, on a frame without the clock in it: what it
    // saves is later put back as map. The box is measured on a sample text of zeros, so it keeps
    // its place while the digits run.
    void place(const daynight::RgbaImage& image, const daynight::GlyphCache& glyphs) {
        size_ = daynight::labelSizesFor(image.width, image.height).text;
        const auto m = glyphs.measure("00:00:00 local   00:00:00 UT", size_);
        const int pad = size_ / 2;
        // With a size_ of 12, pad is 6: the box starts 6 pixels from the left, ends 6 above the
        // bottom edge and leaves 6 pixels of plate on each side of the text.
        box_ = {pad, image.height - pad - m.ascent - m.descent - 2 * pad, m.width + 2 * pad,
                m.ascent + m.descent + 2 * pad};
        baseline_ = box_.y + pad + m.ascent;
        saved_.assign(std::size_t(box_.width) * std::size_t(box_.height) * 4, 0);
        for (int y = 0; y < box_.height; ++y)
            std::memcpy(&saved_[std::size_t(y) * std::size_t(box_.width) * 4],
                        image.row(box_.y + y) + std::size_t(box_.x) * 4, std::size_t(box_.width) * 4);
        // A dark plate under the text, on the picture's own pixels.
        plate_ = saved_;
        // Two fifths of each colour, so 200 becomes 80; the alpha byte stays as it was.
        for (std::size_t i = 0; i < plate_.size(); i += 4)
            for (std::size_t c = 0; c < 3; ++c) plate_[i + c] = std::uint8_t(saved_[i + c] * 2 / 5);
    }

    // The rendered picture's own pixels back under the clock, so that the
    // picture can be brought up to date partly.
    void restore(daynight::RgbaImage& image) const {
        // Before the first place there is nothing to put back, and a box placed on a larger
        // picture would reach past the rows of a smaller one.
        if (saved_.empty() || box_.y + box_.height > image.height || box_.x + box_.width > image.width) return;
        for (int y = 0; y < box_.height; ++y)
            std::memcpy(image.row(box_.y + y) + std::size_t(box_.x) * 4,
                        &saved_[std::size_t(y) * std::size_t(box_.width) * 4], std::size_t(box_.width) * 4);
    }

    // Lays the whole plate first, which wipes the digits of the second before, so it can run every
    // second without a restore in between. The box it returns is the part to show again.
    PixelRect draw(daynight::RgbaImage& image, const daynight::GlyphCache& glyphs, std::int64_t now,
                   double utcOffsetHours) const {
        for (int y = 0; y < box_.height; ++y)
            std::memcpy(image.row(box_.y + y) + std::size_t(box_.x) * 4,
                        &plate_[std::size_t(y) * std::size_t(box_.width) * 4], std::size_t(box_.width) * 4);
        auto hms = [](std::int64_t seconds) {
            // The remainder of a negative number is negative in C++, hence the added day: -3600
            // becomes 82800, which is 23:00:00.
            seconds = ((seconds % 86400) + 86400) % 86400;
            char t[16];
            std::snprintf(t, sizeof t, "%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
            return std::string(t);
        };
        // The offset is rounded to whole seconds, 5.5 hours being 19800; hms wraps a sum that
        // passes midnight.
        const std::string text = hms(now + std::int64_t(std::lround(utcOffsetHours * 3600))) + " local   " + hms(now) + " UT";
        glyphs.draw(image, box_.x + size_ / 2, baseline_, text, size_, {255, 255, 255});
        return box_;
    }

private:
    PixelRect box_;
    int baseline_ = 0, size_ = 12;
    std::vector<std::uint8_t> saved_, plate_;
};

// F12: the picture as shown, named by the computer's local time, in `dir`
// (where TLV35 puts its own); the title and standard output say where.
std::string savePicture(const daynight::RgbaImage& image, const fs::path& dir) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "TELLURA-%Y%m%d-%H%M%S", &local);
    std::string name = std::string(stamp) + ".png";
    // Pictures taken within one second get the endings -2, -3 and so on up to -99.
    for (int n = 2; ::access((dir / name).c_str(), F_OK) == 0 && n < 100; ++n)
        name = std::string(stamp) + "-" + std::to_string(n) + ".png";
    std::string error;
    // A failure may come as an exception or as false with `error` filled in; both end in the one
    // message below.
    try {
        if (replaceFile((dir / name).string(), encodePng(image.pixels.data(), image.width, image.height), error)) {
            std::printf("tellura: saved %s\n", (dir / name).c_str());
            std::fflush(stdout);
            return "TELLURA - saved " + name;
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    std::fprintf(stderr, "tellura: %s\n", error.c_str());
    return "TELLURA - " + error;
}

}  // namespace

// A flat map 1440 pixels wide has 0.25 degrees a pixel, which gives 0.5 * 0.25 * 240 = 30 s; at
// 720 pixels and below the limit of 60 s holds. The max calls keep a size of zero out of the
// divisions.
double secondsPerHalfPixel(const daynight::Projection& projection) {
    const double degreesPerPixel = projection.kind == daynight::Projection::Kind::flat
                                       ? 360.0 / std::max(projection.width, 1)
                                       : 180.0 / std::numbers::pi / std::max(projection.discRadius, 1.0);
    // 15 degrees an hour is 1/240 of a degree a second.
    return std::min(60.0, 0.5 * degreesPerPixel * 240.0);
}

// Expects a picture the caller has opened, since it is only resized and drawn here. Returns 1 when
// the window, the settings or the font fail before the loop starts, and 0 on Quit.
int runMapWindow(const MapRequest& request, const fs::path& folder, const fs::path& pictures, MapPicture& picture) {
    std::string error;
    auto window = openPictureWindow("TELLURA", request.width, request.height, error);
    if (!window) {
        std::fprintf(stderr, "tellura map: %s\n", error.c_str());
        return 1;
    }
    daynight::Observer observer;
    std::vector<daynight::Place> places;
    if (!readObserverAndPlaces(folder, observer, places, error)) {
        std::fprintf(stderr, "tellura map: %s\n", error.c_str());
        return 1;
    }
    // The clock needs the font even with --no-labels.
    std::optional<daynight::GlyphCache> ownGlyphs;
    const daynight::GlyphCache* glyphs = picture.labels() ? &picture.labels()->glyphs() : nullptr;
    if (!glyphs) {
        try {
            glyphs = &ownGlyphs.emplace(daynight::defaultLabelFont());
        } catch (const daynight::FontError& e) {
            std::fprintf(stderr, "tellura map: %s\n", e.what());
            return 1;
        }
    }

    // A reference to the picture's own options: the Move case below changes them in place.
    daynight::Options& options = picture.options();
    ClockPatch clock;
    double nextRender = 0;
    std::int64_t clockSecond = -1;
    bool needRender = true, showAll = true;
    std::vector<PixelRect> changed;   // of the picture, still to be shown
    for (;;) {
        int w = 0, h = 0;
        window->pixelSize(w, h);
        // A window outside the limits gets a picture clamped to them, and the maps are prepared
        // again only when the clamped size differs.
        w = std::clamp(w, MinWidth, MaxWidth);
        h = std::clamp(h, MinHeight, MaxHeight);
        if (w != picture.width() || h != picture.height()) {
            picture.resize(w, h);
            needRender = true;
        }
        const double now = wallSeconds();
        // A timed redraw reads the settings again; a resize or a move goes on with those already
        // held.
        if (needRender || now >= nextRender) {
            // The settings as TLV35 last saved them.
            if (!needRender && !readObserverAndPlaces(folder, observer, places, error))
                std::fprintf(stderr, "tellura map: %s (the previous settings are kept)\n", error.c_str());
            daynight::Scene scene;
            scene.moment = daynight::universalTimeFromUnix(now);
            scene.observer = observer;
            scene.places = places;
            // A resize or a move is waited for: all cores. The timed
            // redraws take one, which costs less in all, and draw only
            // what changed.
            if (needRender) {
                picture.draw(scene);
                showAll = true;
            } else {
                // The update builds on the last frame, so the clock has to go first. Otherwise its
                // digits would stay wherever the update draws nothing, and place would then save
                // them as map.
                clock.restore(const_cast<daynight::RgbaImage&>(picture.frame().image));
                const auto boxes = picture.update(scene);
                const bool whole = boxes.size() == 1 && boxes[0].width == picture.width() &&
                                   boxes[0].height == picture.height();
                // An earlier request for the whole picture, as from Exposed, must outlast a
                // partial update.
                showAll = showAll || whole;
                for (const daynight::PixelBox& b : boxes) changed.push_back({b.x, b.y, b.width, b.height});
            }
            const daynight::Frame& frame = picture.frame();
            clock.place(frame.image, *glyphs);
            // The next change of half a pixel, or the next minute for the
            // time labels, whichever comes first.
            const double minute = (std::floor(now / 60.0) + 1) * 60.0;
            // The minute is always a later one: both 120 and 130 give 180, so a render exactly on
            // the minute does not ask for itself again.
            nextRender = std::min(now + secondsPerHalfPixel(frame.projection), minute);
            needRender = false;
            // The frame has no clock at this point. A value no current second equals makes the
            // next step draw it in this same pass, which also adds its box to what is shown.
            clockSecond = -1;
        }
        auto& image = const_cast<daynight::RgbaImage&>(picture.frame().image);
        const std::int64_t second = std::int64_t(std::floor(now));
        std::vector<PixelRect>& rects = changed;
        if (second != clockSecond) {
            rects.push_back(clock.draw(image, *glyphs, second, observer.utcOffsetHours));
            clockSecond = second;
        }
        // The whole picture is asked for with an empty list, so a pass in which nothing changed
        // must not call show at all.
        if (showAll) window->show(image.pixels.data(), image.width, image.height, {});
        else if (!rects.empty()) window->show(image.pixels.data(), image.width, image.height, rects);
        showAll = false;
        rects.clear();

        const double wake = std::min(double(second + 1), nextRender);
        // Time is read again because rendering used some of it. Rounding up avoids waking just
        // before the moment, 250.4 ms becoming 251, and the floor of 1 covers a moment already
        // past.
        const int ms = std::max(1, int(std::ceil((wake - wallSeconds()) * 1000.0)));
        for (const PictureInput& in : window->wait(ms)) {
            switch (in.kind) {
            case PictureInput::Quit: return 0;
            // The event's own data is not used; the next pass asks the window for its size.
            case PictureInput::Resized: needRender = true; break;
            // The frame still holds the picture, so it is shown again without a render.
            case PictureInput::Exposed: showAll = true; break;
            case PictureInput::Picture: window->setTitle(savePicture(image, pictures)); break;
            case PictureInput::Move: {
                // Several moves in one wake add up: the first takes the
                // centre the picture shows, the others build on it.
                const daynight::Projection& p = picture.frame().projection;
                if (options.projection == daynight::Projection::Kind::flat) {
                    if (options.centre != daynight::Options::Centre::longitude) {
                        options.centre = daynight::Options::Centre::longitude;
                        options.centreLongitude = p.centreLongitude;
                    }
                    // Dragging carries the map with the pointer; an arrow
                    // turns it by a zone.
                    const double step = in.drag ? -in.dx * 360.0 / p.width : in.dx * 15.0;
                    // Kept within -180 to 180: 175 + 15 = 190 becomes -170. On a map 1440 pixels
                    // wide, a drag with dx 40 is a step of -10 degrees.
                    options.centreLongitude = std::remainder(options.centreLongitude + step, 360.0);
                } else {
                    if (options.lookFrom != daynight::Options::LookFrom::point) {
                        options.lookFrom = daynight::Options::LookFrom::point;
                        options.lookFromPoint = p.centre;
                    }
                    // The scale at the middle of the disc: a radius of 573 pixels gives about 0.1
                    // degrees a pixel.
                    const double perPixel = 180.0 / std::numbers::pi / std::max(p.discRadius, 1.0);
                    const double east = in.drag ? -in.dx * perPixel : in.dx * 15.0;
                    // Drag and arrow have opposite signs: a positive dy turns the view north in a
                    // drag, but 10 degrees south for an arrow.
                    const double north = in.drag ? in.dy * perPixel : -in.dy * 10.0;
                    // Latitude stops at the poles instead of passing over them, while longitude
                    // wraps.
                    options.lookFromPoint = {std::clamp(options.lookFromPoint.latitude + north, -90.0, 90.0),
                                             std::remainder(options.lookFromPoint.longitude + east, 360.0)};
                }
                needRender = true;
                break;
            }
            }
        }
    }
}

}  // namespace tellura::map
