#include "vgamap/state.h"

namespace tellura::vgamap {

Tlv35::Tlv35(Pc& pc_)
    : pc(pc_), engine(pc_), session{pc_, Edition::VGA, engine, {}, {}, {}, {}, {}, {}} {}

std::string Tlv35::inkey() {
    if (!pendingKeys.empty()) {
        std::string key = pendingKeys.front();
        pendingKeys.pop_front();
        return key;
    }
    return pc.console.inkey();
}

}  // namespace tellura::vgamap
