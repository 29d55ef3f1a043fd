/*
 * Hands TINTCARD's command line to cli::runProgram, with windowed supplying its window.
 */
#include "core/stop.h"
#include "windowed.h"

int main(int argc, char** argv) {
    using namespace tellura;
    return guardedMain("tintcard", [&] { return cli::runProgram(Program::TINTCARD, argc, argv, windowed); });
}
