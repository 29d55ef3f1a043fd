// tellura-script: runs one of the programs on the headless PC under a
// script of keys, waits, mouse moves and screen checks.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/launcher/launcher.h"
#include "core/credits.h"
#include "core/printable.h"
#include "core/stop.h"
#include "tools/script/script.h"
#include "tellura_version.h"

namespace {

// Goes to standard output for --help and to standard error after a usage error. The commands and
// options listed must be kept in step with parseScript and parseRunnerLine, and the exit statuses
// with runScript and the timeout thread in run.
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

// Returns the status as well as printing, so that a caller can leave with it in one statement.
int usageError(const std::string& message) {
    std::fprintf(stderr, "tellura-script: %s\n%s", message.c_str(), usage);
    return tellura::script::ScriptError;
}

// Checks everything that can be checked before the program starts: the command line, the program
// name, the whole script, then the directory. A mistake on the last script line is therefore
// reported before the program has run or written anything.
int run(int argc, char** argv) {
    using namespace tellura;
    script::RunnerLine line;
    std::string error;
    // Skips the program's own name; with an argc of 0 the range is empty instead of starting past
    // its end.
    if (!script::parseRunnerLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), line, error))
        return usageError(error);
    if (line.action == script::RunnerLine::Version) {
        std::fputs("tellura-script (TELLURA) " TELLURA_VERSION "\n", stdout);
        std::fputs(licenceLine, stdout);
        return 0;
    }
    if (line.action == script::RunnerLine::Help) {
        std::fputs(usage, stdout);
        return 0;
    }
    // Checked before the script is read, so a wrong name is reported at once instead of after
    // waiting for standard input.
    const Program program = programFromName(line.program);
    if (program == Program::None) return usageError("unknown program " + printableText(line.program));

    // The script is read before moving into DIR, so relative names work.
    std::string text;
    if (!script::readScriptText(line.script, text, error)) return usageError(error);
    std::vector<script::Command> commands;
    std::istringstream in(text);
    if (!script::parseScript(in, commands, error)) {
        std::fprintf(stderr, "tellura-script: %s\n", error.c_str());
        return script::ScriptError;
    }
    // From here on relative names, such as the FILE of a screen command, are taken from DIR.
    if (!line.dir.empty() && chdir(line.dir.c_str()) != 0) {
        std::fprintf(stderr, "tellura-script: %s: %s\n", printableText(line.dir, 200).c_str(), std::strerror(errno));
        return script::ScriptError;
    }

    if (line.timeout > 0) {
        // The thread is detached because nobody waits for it: if the script ends first, it goes
        // with the process. It holds its own copy of the timeout, as the variables of run may be
        // gone by the time it wakes.
        std::thread([timeout = line.timeout] {
            std::this_thread::sleep_for(std::chrono::duration<double>(timeout));
            std::fprintf(stderr, "tellura-script: still running after %g seconds, stopped\n", timeout);
            std::fflush(stderr);
            // Ends the process without running destructors or joining threads, so it works even
            // when the program never polls and the script is stuck waiting for its turn. Status 4
            // is the one the usage text gives for a timeout.
            std::_Exit(4);
        }).detach();
    }

    // The script's status is returned; runScript drops the one from launch.
    return script::runScript(commands, line.options, [program](Pc& pc) { return launch(pc, program); }, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    // A thread that cannot start, or memory running out, ends in the
    // message and status 1 like any other stop.
    return tellura::guardedMain("tellura-script", [&] { return run(argc, argv); });
}
