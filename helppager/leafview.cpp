// LEAFVIEW: the VGA edition's help, a program of its own that TLV35 starts
// in its place and that starts TLV35 again when the user leaves.
#include "helppager/leafview.h"
#include "helppager/pager.h"

namespace tellura {

Program runLeafview(Pc& pc) {
    runHelpPager(pc, "HELPV35.DAT");
    TextConsole& console = pc.console;
    console.setColour(14, 0);
    console.clear();
    console.locate(6, 20);
    console.write("RETURNING TO TELLURA - PLEASE WAIT");
    return Program::TLV35;
}

}  // namespace tellura
