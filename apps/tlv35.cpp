#include "windowed.h"

int main(int argc, char** argv) {
    using namespace tellura;
    return cli::runProgram(Program::TLV35, argc, argv, windowed);
}
