// The true-colour map page's program: the day-and-night picture of the
// daynight library for the page's canvas. The page decodes the maps, reads
// the settings the programs' page keeps and owns every timer; this side
// only turns them into pictures, one call each.
#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "core/firststart.h"
#include "core/settings.h"
#include "daynight/daynight.h"
#include "platform/emu/computerzone.h"
#include "platform/web/map_params.h"

namespace {

using namespace tellura;
namespace dn = tellura::daynight;

struct MapState {
    web::MapParams params;
    PresentSettings settings;
    HighlightedLocations places;
    double startUnix = 0;   // the page's clock when the address's clock began
    dn::Texture day, night;
    dn::PreparedTextures prepared;
    dn::Frame frame;
    std::string message, labels;
};
MapState state;

constexpr double secondsPerDay = 86400;

// Stored settings land where the settings reader looks; what the browser
// has not stored comes from the installation's copy.
void place(const char* name, const char* stored) {
    std::string text;
    if (stored) {
        text = stored;
    } else {
        std::ifstream in(std::string("/install/") + name, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ofstream(name, std::ios::binary | std::ios::trunc) << text;
}

// The programs' clock as universal time: the address's clock is the PC's
// reading, the local time of the settings' zone; the user's offset is
// added either way.
dn::UniversalTime momentAt(double unixSeconds) {
    const PresentSettings& s = state.settings;
    double jd;
    if (state.params.hasClock) {
        jd = dn::universalTimeOf(state.params.clock).julianDate + (unixSeconds - state.startUnix) / secondsPerDay -
             localHoursAheadOfUniversal(s) / 24;
    } else {
        jd = dn::universalTimeFromUnix(unixSeconds).julianDate;
    }
    return {jd + s.clockOffsetDays};
}

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

void jsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 32) continue;
        out += c;
    }
    out += '"';
}

void jsonPoint(std::string& out, const dn::Projection& projection, dn::GeoPoint where) {
    const std::optional<dn::PixelPoint> p = projection.toPixel(where);
    char text[96];
    if (p) std::snprintf(text, sizeof text, "\"x\":%.3f,\"y\":%.3f", p->x, p->y);
    else std::snprintf(text, sizeof text, "\"x\":null,\"y\":null");
    out += text;
}

// What the page writes over the picture, and the sky for its hooks.
std::string labelsOf(const dn::Scene& scene, const dn::Frame& frame) {
    std::string out = "{\"observer\":{";
    jsonPoint(out, frame.projection, scene.observer.where);
    char text[160];
    std::snprintf(text, sizeof text, ",\"latitude\":%.4f,\"longitude\":%.4f,\"utcOffsetHours\":%.4f},",
                  scene.observer.where.latitude, scene.observer.where.longitude, scene.observer.utcOffsetHours);
    out += text;
    std::snprintf(text, sizeof text,
                  "\"julianDate\":%.8f,\"subSolar\":{\"latitude\":%.4f,\"longitude\":%.4f},"
                  "\"subLunar\":{\"latitude\":%.4f,\"longitude\":%.4f},\"places\":[",
                  scene.moment.julianDate, frame.sky.subSolar.latitude, frame.sky.subSolar.longitude,
                  frame.sky.subLunar.latitude, frame.sky.subLunar.longitude);
    out += text;
    for (std::size_t i = 0; i < scene.places.size(); ++i) {
        out += i ? ",{" : "{";
        jsonPoint(out, frame.projection, scene.places[i].where);
        out += ",\"name\":";
        jsonString(out, scene.places[i].name);
        out += '}';
    }
    return out + "]}";
}

dn::Texture fromRgba(const std::uint8_t* rgba, int width, int height) {
    dn::Texture t;
    t.width = width;
    t.height = height;
    t.rgb.resize(std::size_t(width) * height * 3);
    for (std::size_t i = 0, n = std::size_t(width) * height; i < n; ++i) {
        t.rgb[3 * i] = rgba[4 * i];
        t.rgb[3 * i + 1] = rgba[4 * i + 1];
        t.rgb[3 * i + 2] = rgba[4 * i + 2];
    }
    return t;
}

}  // namespace

extern "C" {

// The address, the stored settings (either may be null: the
// installation's then) and the browser's zone name. 0 when the map can be
// drawn, else the message says why not. With no stored settings the
// observer starts from the browser's zone, as the programs' first visit
// would start them; nothing is kept.
EMSCRIPTEN_KEEPALIVE int tellura_map_start(const char* query, const char* settings, const char* places,
                                           double nowUnix, const char* zoneName) {
    state.message.clear();
    state.params = web::parseMapParams(query ? query : "");
    if (!state.params.errors.empty()) {
        for (const std::string& e : state.params.errors) state.message += e + "\n";
        return 2;
    }
    state.startUnix = nowUnix;
    try {
        place(settingsFileName(Edition::VGA), settings);
        place(highlightsFileName(Edition::VGA), places);
        if (!settings) {
            place(zonePlacesFileName, nullptr);
            // The offsets come from the C library, which asks the browser.
            const std::string kept = seedFreshSettings({Edition::VGA}, zoneName ? zoneName : "",
                                                       emu::computerZoneAt(emu::universalNow()));
            if (!kept.empty()) std::printf("TELLURA map: %s.\n", kept.c_str());
        }
        loadPresentSettings(Edition::VGA, state.settings, state.places);
    } catch (const std::exception& e) {
        state.message = e.what();
        return 1;
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* tellura_map_message() { return state.message.c_str(); }

// Room in the program's memory for the page to copy a decoded map into.
EMSCRIPTEN_KEEPALIVE std::uint8_t* tellura_map_buffer(int bytes) {
    static std::vector<std::uint8_t> buffer;
    buffer.assign(std::size_t(bytes), 0);
    return buffer.data();
}

// Takes the decoded map (RGBA) that is in the buffer: 0 the day map, 1 the
// night map. The prepared maps are made again at the next picture.
EMSCRIPTEN_KEEPALIVE void tellura_map_texture(int which, const std::uint8_t* rgba, int width, int height) {
    (which == 0 ? state.day : state.night) = fromRgba(rgba, width, height);
    state.prepared = {};
}

// The picture at that size and moment (RGBA, 4 * width bytes a row), or
// null with the message set.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* tellura_map_render(int width, int height, double nowUnix) {
    try {
        dn::Options options;
        options.width = width;
        options.height = height;
        if (state.prepared.width != width || state.prepared.height != height)
            state.prepared = dn::prepareTextures(state.day, state.night, {dn::Projection::Kind::flat, width, height});
        dn::Scene scene;
        scene.moment = momentAt(nowUnix);
        const PresentSettings& s = state.settings;
        scene.observer.where = {s.latitude, -double(s.longitude)};
        scene.observer.utcOffsetHours = localHoursAheadOfUniversal(s);
        for (int i = 0; i < state.places.count; ++i) {
            const HighlightedLocation& h = state.places.entries[std::size_t(i)];
            scene.places.push_back({{h.latitude, -double(h.longitude)}, trimmed(h.comment)});
        }
        dn::renderInto(state.frame, scene, options, state.prepared);
        state.labels = labelsOf(scene, state.frame);
        return state.frame.image.pixels.data();
    } catch (const std::exception& e) {
        state.message = e.what();
        return nullptr;
    }
}

// The last picture's labels and sky, as JSON.
EMSCRIPTEN_KEEPALIVE const char* tellura_map_labels() { return state.labels.c_str(); }

// Where a point lies on the last picture (x, y; not numbers when it is
// not shown), for the page's tests.
EMSCRIPTEN_KEEPALIVE const double* tellura_map_pixel_of(double latitude, double longitude) {
    static double xy[2];
    const std::optional<dn::PixelPoint> p = state.frame.projection.toPixel({latitude, longitude});
    xy[0] = p ? p->x : NAN;
    xy[1] = p ? p->y : NAN;
    return xy;
}

// Seconds until the terminator of the last picture has moved half a pixel:
// the Earth turns once a day under the map's width.
EMSCRIPTEN_KEEPALIVE double tellura_map_next_seconds() {
    const int width = state.prepared.width > 0 ? state.prepared.width : 1;
    return secondsPerDay / 2 / width;
}

}  // extern "C"
