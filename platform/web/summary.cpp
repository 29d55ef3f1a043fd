/*
 * Describes the sky at the clock's present moment in four lines of plain text. The settings come
 * first, because the moment, the place and the state of Sun and Moon are all worked out from them.
 * The Sun and Moon lines then take their figures from the panel's own row texts, split at blanks,
 * so their wording depends on how many words those rows hold and in which order. A change to the
 * panel's row format therefore has to be matched here.
 */
#include "platform/web/summary.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "astro/engine.h"
#include "astro/timebase.h"
#include "core/stop.h"
#include "vgamap/panel.h"

namespace tellura::web {

namespace {

constexpr const char* months[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

// Extraction with >> skips runs of blanks, so padded columns produce no empty words.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string twoDigits(int n) {
    // Built from a buffer: GCC 12 warns falsely on "0" + to_string.
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

}  // namespace

std::string liveMapSummary(Edition edition, SystemClock& clock) {
    PresentSettings settings;
    HighlightedLocations places;
    try {
        loadPresentSettings(edition, settings, places);
    } catch (const FatalStop&) {
        // Settings that cannot be loaded end in an empty string, not in an exception for the
        // caller.
        return {};
    }
    const astro::Moment moment = astro::readClock(clock, settings.clockOffsetDays);
    const astro::Place place = astro::placeOf(settings);
    const ShownDateTime shown = astro::shownDateTime(moment);
    const astro::SunMoonState sky = astro::evaluateSunAndMoon(moment, place, {});
    const float gmt = astro::greenwichHours(place, shown.hour, shown.minute, moment.second);

    // (month + 11) % 12 turns 1 to 12 into the table's 0 to 11: January gives 12 % 12 = 0,
    // December 23 % 12 = 11.
    std::string text = std::string(edition == Edition::VGA ? "TLV35" : "TLC35") + " live map, " +
                       months[(shown.month + 11) % 12] + " " + std::to_string(shown.day) + ", " +
                       std::to_string(shown.year) + ".\n";
    // floor keeps the whole Greenwich hour and drops its fraction, so 17.9 prints as 17.
    text += "Local " + std::string(settings.daylightSaving == 1 ? "daylight saving" : "standard") + " time " +
            std::to_string(astro::twelveHour(shown.hour)) + ":" + twoDigits(shown.minute) +
            (shown.hour < 12 ? " AM" : " PM") + ", Greenwich " + twoDigits(int(std::floor(gmt))) + ":" +
            twoDigits(shown.minute) + ".\n";
    // The panel's own texts, so that the words say what the picture does.
    const std::vector<std::string> sun = words(vgamap::sunRowText(sky, settings.latitude));
    // The count is tested before the words are indexed: rise, set and daylight share, in that
    // order.
    if (sky.noRiseSet == 0 && sun.size() == 3)
        text += "Sunrise " + sun[0] + ", sunset " + sun[1] + ", daylight " + sun[2] + " of the day.\n";
    else
        text += std::string("The Sun neither rises nor sets today: ") +
                (sun.size() == 3 && sun[2] == "100%" ? "daylight all day.\n" : "night all day.\n");
    // Four words mean a partly lit Moon with the lit share third; with three, the third word is
    // NEW or is taken as full.
    const std::vector<std::string> moon = words(vgamap::moonRowText(sky));
    text += "Moon " + (moon.empty() ? std::string("?") : moon[0]) + " days old";
    if (moon.size() == 4) text += ", " + moon[2] + " lit, " + (sky.moonWaxing ? "waxing" : "waning");
    else if (moon.size() == 3) text += std::string(", ") + (moon[2] == "NEW" ? "new" : "full");
    text += ".";
    return text;
}

}  // namespace tellura::web
