#include "windowed.h"

int main(int argc, char** argv) {
    using namespace tellura;
    return cli::runProgram(Program::LEAFVIEW, argc, argv, windowed);
}
