/*
 * Hands TLC35's command line to cli::runProgram, with windowed supplying its window.
 */
#include "core/stop.h"
#include "windowed.h"

int main(int argc, char** argv) {
    using namespace tellura;
    return guardedMain("tlc35", [&] { return cli::runProgram(Program::TLC35, argc, argv, windowed); });
}
