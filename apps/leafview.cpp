#include "apps/cli/main.h"
#include "platform/sdl/window.h"

int main(int argc, char** argv) {
    using namespace tellura;
    return cli::runProgram(Program::LEAFVIEW, argc, argv, runInWindow);
}
