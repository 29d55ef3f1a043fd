#include "cgamap/state.h"

namespace tellura::cgamap {

Tlc35::Tlc35(Pc& pc_)
    : pc(pc_), engine(pc_), session{pc_, Edition::CGA, engine, {}, {}, {}, {}, {}, {}, true, {}} {}

}  // namespace tellura::cgamap
