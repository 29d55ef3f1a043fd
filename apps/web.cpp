/*
 * Offers four programs in a web page: runInPage passes a program's name, launch runs it, and the
 * callback shows the running program's name.
 */
#include "apps/launcher/launcher.h"
#include "core/stop.h"
#include "platform/web/page.h"

int main() {
    using namespace tellura;
    return guardedMain("TELLURA", [] {
        return runInPage({"TLV35", "TLC35", "TINTCARD", "LEAFVIEW"}, [](Pc& pc, const std::string& name) {
            // The page's header, title and footer follow each hand-over.
            return launch(pc, programFromName(name), StopNotice::OnScreenToo,
                          [](Program p) { showRunningProgram(programName(p)); });
        });
    });
}
