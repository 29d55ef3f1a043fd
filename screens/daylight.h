// The PC's clock set to the settings' zone, and the daylight flag that
// follows the computer's while the settings' zone is the computer's.
#pragma once

#include "screens/session.h"

namespace tellura {

// Sets the clock to the session's settings (after they are loaded) and
// lets the daylight flag follow the computer's.
void setClockToSettings(Session& session);

// While the settings' zone is the computer's standard zone, the daylight
// flag follows the computer's daylight saving and is saved as the S key of
// the Change menu saves it. Another zone keeps its flag as the user set it.
// True when the flag changed.
bool followComputerDaylight(Session& session);

}  // namespace tellura
