/*
 * Runs LEAFVIEW through runProgram with `windowed`, inside guardedMain's handling.
 */
#include "core/stop.h"
#include "windowed.h"

int main(int argc, char** argv) {
    using namespace tellura;
    return guardedMain("leafview", [&] { return cli::runProgram(Program::LEAFVIEW, argc, argv, windowed); });
}
