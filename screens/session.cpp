#include "screens/session.h"

#include "astro/engine.h"
#include "core/datafile.h"
#include "core/picture.h"
#include "screens/daylight.h"

namespace tellura {

namespace {

// The first moment of the year 0 and the first after the year 3000.
constexpr double firstJulianDate = 1721057.5;
constexpr double afterLastJulianDate = 2817152.5;

}  // namespace

std::string Session::filesText() const {
    return settingsRecord(edition, settings) + highlightsText(edition, places);
}

void Session::load() {
    loadPresentSettings(edition, settings, places);
    filesOnDisk = filesText();
    setClockToSettings(*this);
    // The file's offset fits some clock of the years 0 to 3000; it must
    // fit the one this run has, or every date shown would be outside them.
    const double date = astro::clockJulianDate(now()) + settings.clockOffsetDays;
    if (!(date >= firstJulianDate && date < afterLastJulianDate))
        damagedFileStop(settingsFileName(edition),
                        "its clock offset of " + fileNumber(settings.clockOffsetDays) +
                            " days takes this clock outside the years 0 to 3000");
}

void Session::save() {
    savePresentSettings(edition, settings, places);
    filesOnDisk = filesText();
}

void Session::saveIfChanged() {
    if (filesText() != filesOnDisk) save();
}

}  // namespace tellura
