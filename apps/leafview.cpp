#include "apps/launcher/launcher.h"
#include "platform/sdl/window.h"

int main() {
    using namespace tellura;
    return runInWindow([](Pc& pc) { return launch(pc, Program::LEAFVIEW, StopNotice::OnScreenToo); });
}
