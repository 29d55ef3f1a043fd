#include "apps/cli/main.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/cli/commandline.h"
#include "apps/cli/snapshot.h"
#include "apps/cli/workdir.h"
#include "apps/launcher/launcher.h"

namespace tellura::cli {

namespace fs = std::filesystem;

namespace {

// Into DIR, or into the per-user directory after seeding it; false with
// the message.
bool enterWorkingDirectory(const CommandLine& line, std::string& error) {
    fs::path dir = line.dir;
    if (dir.empty()) {
        if (!perUserDirectory(dir, error)) return false;
        if (!seedDirectory(dir, installedData(ownExecutable()), error)) return false;
    }
    if (::chdir(dir.c_str()) != 0) {
        error = "cannot work in " + dir.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

int runProgram(Program program, int argc, char** argv, const WindowRunner& window) {
    const std::string name = commandName(program);
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    CommandLine line;
    std::string error;
    if (!parseCommandLine(program, args, line, error)) {
        std::fprintf(stderr, "%s: %s (see %s --help)\n", name.c_str(), error.c_str(), name.c_str());
        return UsageError;
    }
    if (line.action == CommandLine::Help) {
        std::fputs(usageText(program).c_str(), stdout);
        return Ok;
    }
    if (line.action == CommandLine::Version) {
        std::fputs(versionText(program).c_str(), stdout);
        return Ok;
    }

    // The picture's name is the caller's, relative to where they are.
    std::string picture;
    if (line.action == CommandLine::Snapshot) {
        std::error_code e;
        picture = fs::absolute(line.snapshot, e).string();
        if (e) picture = line.snapshot;
    }
    const bool entered = enterWorkingDirectory(line, error);
    if (!entered) std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    if (line.action == CommandLine::Snapshot) return entered ? takeSnapshot(program, line, picture) : Stopped;

    // Started from the desktop there is no terminal to read the message on.
    if (!entered) {
        window([&error](Pc& pc) {
            showStop(pc.console, error);
            return int(Stopped);
        });
        return Stopped;
    }
    return window([program](Pc& pc) { return launch(pc, program, StopNotice::OnScreenToo); });
}

}  // namespace tellura::cli
