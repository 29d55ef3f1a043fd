#include "apps/launcher/programs.h"
#include "platform/sdl/window.h"

int main() { return tellura::runInWindow(tellura::Program::TLV35); }
