/*
 * Binds the program state to its Pc, with a VGA session.
 */
#include "vgamap/state.h"

namespace tellura::vgamap {

Tlv35::Tlv35(Pc& pc_)
    : pc(pc_), session{pc_, Edition::VGA, {}, {}, {}, {}, {}, {}, {}, true, {}} {}

}  // namespace tellura::vgamap
