// The settings and highlighted-places readers of both editions, on a fuzzed
// pair of files (settings text, NUL, places text). What they accept must
// survive a save and a reload unchanged: the writer never emits what its
// reader refuses or reads back as something else.
#include <cstdint>
#include <string>

#include "core/settings.h"
#include "harness.h"

using namespace tellura;

namespace {

void check(Edition edition, std::string_view settingsText, std::string_view placesText) {
    const auto entered = fuzz::Installation::get().enter(settingsFileName(edition), settingsText);
    fuzz::writeFile(highlightsFileName(edition), placesText);
    PresentSettings settings;
    HighlightedLocations places;
    try {
        loadPresentSettings(edition, settings, places);
    } catch (const FatalStop&) {
        return;   // damage, refused with a message
    }
    try {
        savePresentSettings(edition, settings, places);
    } catch (const FatalStop& stop) {
        fuzz::fault(std::string("save failed: ") + stop.what());
    }
    PresentSettings again;
    HighlightedLocations placesAgain;
    try {
        loadPresentSettings(edition, again, placesAgain);
    } catch (const FatalStop& stop) {
        fuzz::fault(std::string("the saved files are refused: ") + stop.what());
    }
    if (settingsRecord(edition, again) != settingsRecord(edition, settings))
        fuzz::fault("settings changed by a save and reload: " + settingsRecord(edition, settings) + " became " +
                    settingsRecord(edition, again));
    if (highlightsText(edition, placesAgain) != highlightsText(edition, places))
        fuzz::fault("places changed by a save and reload");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [settingsText, placesText] = fuzz::splitAtNul(data, size);
    check(Edition::VGA, settingsText, placesText);
    check(Edition::CGA, settingsText, placesText);
    return 0;
}
