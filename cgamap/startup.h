// TLC35's start-up and the dispatcher over its screens: the live map first,
// then the shared text screens, until the user quits.
#pragma once

#include "screens/session.h"

namespace tellura::cgamap {

// The exit sequence: the closing notice, a key, then 80-column text in
// colour 7 on 0, cleared. TLC35 saves nothing at quit.
void quitSequence(Session& session);

}  // namespace tellura::cgamap
