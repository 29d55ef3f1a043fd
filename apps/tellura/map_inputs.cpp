/*
 * Finds the folder the settings come from, reads the observer and the highlighted places there,
 * and picks the folder of the two maps. settingsFolder settles the folder first;
 * readObserverAndPlaces then loads the records from it and converts them with observerOf and
 * placesOf. Settings and maps fall back to the installed data independently of each other.
 */
#include "apps/tellura/map_inputs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "apps/cli/workdir.h"
#include "astro/timebase.h"
#include "core/stop.h"
#include "daynight/texture_file.h"
#include "platform/emu/cp437.h"

namespace tellura::map {

namespace fs = std::filesystem;

namespace {

// Writes one to three bytes per character, enough because CP437 maps below U+10000. Codes under
// 0x20 become blanks. For example 0x82 is U+00E9 and comes out as C3 A9.
std::string utf8Of(const std::string& cp437) {
    std::string out;
    for (unsigned char c : cp437) {
        const char32_t u = c < 0x20 ? U' ' : emu::cp437ToUnicode[c];
        if (u < 0x80) {
            out.push_back(char(u));
        } else if (u < 0x800) {
            out.push_back(char(0xC0 | (u >> 6)));
            out.push_back(char(0x80 | (u & 0x3F)));
        } else {
            out.push_back(char(0xE0 | (u >> 12)));
            out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(char(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

// The installation's data, seen from the map's program, which is installed
// apart from tellura (libexec).
fs::path installedData() {
    return (cli::ownExecutable().parent_path() / TELLURA_DATA_FROM_MAP_PROGRAM).lexically_normal();
}

}  // namespace

bool settingsFolder(const std::string& dir, fs::path& out, std::string& error) {
    std::error_code e;
    // A folder named with --dir is final: if it is no folder the call fails instead of trying the
    // others. Whether it holds the settings shows only when they are read.
    if (!dir.empty()) {
        if (!fs::is_directory(dir, e)) {
            error = "--dir " + dir + " is not a folder";
            return false;
        }
        out = dir;
        return true;
    }
    fs::path own;
    if (cli::perUserDirectory(own, error) && fs::exists(own / settingsFileName(Edition::VGA), e)) {
        out = own;
        return true;
    }
    // TLV35 has not run yet: the settings it would start with.
    out = installedData();
    if (!fs::exists(out / settingsFileName(Edition::VGA), e)) {
        error = "no settings to read: neither the per-user directory nor the installed data " + out.string() +
                " holds TLV35.DAT (run tlv35 once, or name a folder with --dir DIR)";
        return false;
    }
    return true;
}

// Longitude changes sign, so 75 west-positive becomes -75. The zone offset is a fraction of a day:
// 5/24 gives -5 hours, and a daylight saving of 1 makes that -4.
daynight::Observer observerOf(const PresentSettings& s) {
    daynight::Observer o;
    o.where = {double(s.latitude), -double(s.longitude)};
    // Universal time = local standard time + the zone's offset.
    o.utcOffsetHours = -astro::computeZoneOffset(s.timeZone, s.longitude) * 24.0 + double(s.daylightSaving);
    return o;
}

std::vector<daynight::Place> placesOf(const HighlightedLocations& places) {
    std::vector<daynight::Place> out;
    // The stored count is bounded by the array's capacity as well; a negative one gives an empty
    // list.
    for (int i = 0; i < places.count && i < HighlightedLocations::Capacity; ++i) {
        const HighlightedLocation& p = places.entries[std::size_t(i)];
        out.push_back(daynight::Place{{double(p.latitude), -double(p.longitude)}, utf8Of(p.comment)});
    }
    return out;
}

bool readObserverAndPlaces(const fs::path& folder, daynight::Observer& observer, std::vector<daynight::Place>& places,
                           std::string& error) {
    // The settings reader reads the working directory's files: go there
    // for the read and come back (nothing else runs meanwhile).
    const int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The working directory belongs to the whole process, so relative paths used by another thread
    // would go astray until the return below.
    if (::chdir(folder.c_str()) != 0) {
        error = "cannot read the settings in " + folder.string() + ": " + std::strerror(errno);
        if (here >= 0) ::close(here);
        return false;
    }
    bool ok = true;
    try {
        PresentSettings settings;
        HighlightedLocations list;
        loadPresentSettings(Edition::VGA, settings, list);
        observer = observerOf(settings);
        places = placesOf(list);
    } catch (const FatalStop& stop) {
        // Caught here so that control still reaches the return to the old directory. A stop during
        // loading leaves observer and places as the caller had them.
        error = folder.string() + "/" + stop.what();
        ok = false;
    }
    if (here >= 0) {
        (void)!::fchdir(here);
        ::close(here);
    }
    return ok;
}

// Both maps must be present, so a day map from one folder is never paired with a night map from
// another. The installed folder is returned unchecked.
fs::path textureFolder(const fs::path& preferred) {
    std::error_code e;
    if (fs::exists(preferred / daynight::dayTextureFile, e) && fs::exists(preferred / daynight::nightTextureFile, e))
        return preferred;
    return installedData();
}

}  // namespace tellura::map
