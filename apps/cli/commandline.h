// The command line every program takes: where it works, a picture of the
// live map instead of a window, help and version.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/moment.h"
#include "core/pc.h"

namespace tellura::cli {

// Exit statuses of the programs.
enum Status { Ok = 0, Stopped = 1, UsageError = 2 };

struct CommandLine {
    enum Action { Run, Snapshot, Help, Version, PrintDir, Reset } action = Run;
    std::string dir;              // empty: the per-user directory
    std::string data;             // the installation files to fill it from; empty: the installed data
    std::string reset;            // the file to put back as installed, upper case
    std::string snapshot;         // FILE.png, as given
    std::optional<Moment> at;     // the PC's clock for the snapshot
    bool atUniversal = false;     // `at` is universal time (a trailing Z)
    int scale = 1;                // 1..8
    int map = 0;                  // TLV35: 1..3, 0 the settings' own
    bool fill = false;            // --scale-mode fill: the window's picture fills the screen
};

// Parses argv[1..] whole before anything is done: a usage error anywhere
// wins over --help and --version. false with a one-line message (no
// program name, no newline) in `error` for a usage error.
bool parseCommandLine(Program program, const std::vector<std::string>& args, CommandLine& out, std::string& error);

std::string commandName(Program program);    // "tlv35" ...
bool takesSnapshot(Program program);         // the two editions with a live map
std::string usageText(Program program);      // the whole --help text
std::string versionText(Program program);
// The version and the licences as every command prints them.
std::string versionText(const std::string& command);

// The installed files a program reads and --reset puts back: its own.
const std::vector<std::string>& ownFiles(Program program);
// The program whose --reset the message about a damaged `file` names:
// `running` when the file is its own, else the first that owns it.
Program resetterOf(const std::string& file, Program running);

}  // namespace tellura::cli
