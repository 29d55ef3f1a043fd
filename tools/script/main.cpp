// tellura-script: runs one of the programs on the headless PC under a
// script of keys, waits, mouse moves and screen checks.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "apps/launcher/launcher.h"
#include "core/credits.h"
#include "tools/script/script.h"
#include "tellura_version.h"

namespace {

const char* const usage =
    "usage: tellura-script [--dir DIR] [--clock YYYY-MM-DDTHH:MM:SS[Z]] [--no-mouse] [--timeout SECONDS]\n"
    "                      PROGRAM [SCRIPT]\n"
    "       tellura-script --help | --version\n"
    "PROGRAM is TLV35, TLC35, TINTCARD or LEAFVIEW; the script is read from standard input\n"
    "when no SCRIPT is named. The program runs in DIR (default: here); FILE names below are\n"
    "taken from there too. Without --clock the clock is the computer's. A --clock value is\n"
    "what the PC's clock reads, the local time of the settings' zone; with a trailing Z it\n"
    "is universal time.\n"
    "\n"
    "Script commands, one a line ('#' starts a comment line):\n"
    "  type TEXT             the characters of TEXT as keys\n"
    "  line TEXT             the same, then Enter\n"
    "  key NAME...           named keys: a single character, ENTER ESC SPACE BACKSPACE TAB\n"
    "                        UP DOWN LEFT RIGHT HOME END PGUP PGDN INS DEL F1-F10\n"
    "  wait SECONDS          let the program run that long on its clock\n"
    "  mouse X Y [BUTTONS]   move the pointer; BUTTONS none left right both, or 0-3\n"
    "  screen text|attrs|png FILE\n"
    "  expect ROW COL TEXT   the screen shows TEXT there (rows and columns from 1)\n"
    "  expect-pixel X Y A    a graphics pixel holds attribute or colour A\n"
    "\n"
    "Exit status: 0 the script ran to its end, 1 an expect failed, 2 a script or usage\n"
    "error, 3 the program ended before a command that needs it, 4 stopped by --timeout.\n";

int usageError(const std::string& message) {
    std::fprintf(stderr, "tellura-script: %s\n%s", message.c_str(), usage);
    return tellura::script::ScriptError;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tellura;
    script::Options options;
    std::string dir;
    double timeout = 0;
    std::vector<std::string> positional;
    // The whole line is read first: an error anywhere wins over --help and
    // --version.
    bool help = false, version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--dir") {
            if (!value(dir)) return usageError("--dir needs a directory");
        } else if (arg == "--clock") {
            if (!value(v) || !script::parseClock(v, options)) return usageError("--clock needs YYYY-MM-DDTHH:MM:SS or YYYY-MM-DDTHH:MM:SSZ");
        } else if (arg == "--no-mouse") {
            options.mouse = false;
        } else if (arg == "--timeout") {
            char* end = nullptr;
            if (!value(v) || (timeout = std::strtod(v.c_str(), &end), *end != '\0') || timeout <= 0)
                return usageError("--timeout needs a number of seconds");
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return usageError("unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    if (help) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (version) {
        std::fputs("tellura-script (TELLURA) " TELLURA_VERSION "\n", stdout);
        std::fputs(licenceLine, stdout);
        return 0;
    }
    if (positional.empty() || positional.size() > 2) return usageError("name one program and at most one script");
    const Program program = programFromName(positional[0]);
    if (program == Program::None) return usageError("unknown program " + positional[0]);

    // The script is read before moving into DIR, so relative names work.
    std::vector<script::Command> commands;
    std::string error;
    bool parsed;
    if (positional.size() == 2 && positional[1] != "-") {
        std::ifstream in(positional[1]);
        if (!in) return usageError("cannot read script " + positional[1]);
        parsed = script::parseScript(in, commands, error);
    } else {
        parsed = script::parseScript(std::cin, commands, error);
    }
    if (!parsed) {
        std::fprintf(stderr, "tellura-script: %s\n", error.c_str());
        return script::ScriptError;
    }
    if (!dir.empty() && chdir(dir.c_str()) != 0) {
        std::perror(("tellura-script: " + dir).c_str());
        return script::ScriptError;
    }

    if (timeout > 0) {
        std::thread([timeout] {
            std::this_thread::sleep_for(std::chrono::duration<double>(timeout));
            std::fprintf(stderr, "tellura-script: still running after %g seconds, stopped\n", timeout);
            std::fflush(stderr);
            std::_Exit(4);
        }).detach();
    }

    return script::runScript(commands, options, [program](Pc& pc) { return launch(pc, program); }, std::cerr);
}
