/*
 * Ties the run-long state to one machine and a CGA-edition session.
 */
#include "cgamap/state.h"

namespace tellura::cgamap {

Tlc35::Tlc35(Pc& pc_)
    : pc(pc_), session{pc_, Edition::CGA, {}, {}, {}, {}, {}, {}, {}, true, {}} {}

}  // namespace tellura::cgamap
