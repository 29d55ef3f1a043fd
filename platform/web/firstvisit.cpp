/*
 * Gathers the settings files the page lists as newly copied in and hands them, with the browser's
 * zone name and offsets, to seedFreshSettings; the page's list must be filled first.
 */
#include "platform/web/firstvisit.h"

#include <emscripten.h>

#include <cstdio>
#include <vector>

#include "core/firststart.h"
#include "platform/emu/computerzone.h"

// Without a usable Intl the name is empty; one too long for `size` is cut, still zero-terminated.
EM_JS(int, pageZoneName, (char* out, int size), {
    let zone = "";
    try { zone = Intl.DateTimeFormat().resolvedOptions().timeZone || ""; } catch (e) { zone = ""; }
    stringToUTF8(zone, out, size);
    return 1;
});
// A missing list counts as nothing seeded.
EM_JS(int, pageSeeded, (const char* name), {
    const seeded = Module.tellura.seeded || [];
    return seeded.indexOf(UTF8ToString(name)) >= 0 ? 1 : 0;
});

namespace tellura::web {

std::string browserZoneName() {
    char name[256] = "";
    pageZoneName(name, int(sizeof name));
    return name;
}

void seedFirstVisit() {
    std::vector<Edition> fresh;
    // An edition not on the list stays out, so a returning visitor's settings are not passed on.
    for (Edition edition : {Edition::VGA, Edition::CGA})
        if (pageSeeded(settingsFileName(edition))) fresh.push_back(edition);
    try {
        // The offsets come from the C library, which asks the browser.
        const std::string kept = seedFreshSettings(fresh, browserZoneName(), emu::computerZoneAt(emu::universalNow()));
        if (!kept.empty()) std::printf("TELLURA: %s.\n", kept.c_str());
    } catch (const std::exception& e) {
        // The program's own start reports a damaged settings file.
        std::printf("TELLURA: %s\n", e.what());
    }
}

}  // namespace tellura::web
