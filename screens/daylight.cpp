#include "screens/daylight.h"

namespace tellura {

void setClockToSettings(Session& session) {
    // The flag first: a clock reading given before the start (the runner's,
    // a snapshot's) is then the reading the program shows.
    followComputerDaylight(session);
    session.pc.clock.setToZoneOf(&session.settings);
}

bool followComputerDaylight(Session& session) {
    const std::optional<ComputerZone> computer = session.pc.clock.computerZone();
    PresentSettings& settings = session.settings;
    if (!computer || settings.timeZone != computer->standardZone) return false;
    const float flag = computer->daylight ? 1.0f : 0.0f;
    if (settings.daylightSaving == flag) return false;
    settings.daylightSaving = flag;
    if (session.saves) session.save();
    return true;
}

}  // namespace tellura
