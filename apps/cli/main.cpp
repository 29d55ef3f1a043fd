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
#include "core/stop.h"

namespace tellura::cli {

namespace fs = std::filesystem;

namespace {

// Into DIR, or into the per-user directory, after giving it the files of
// the installation it lacks; false with the message.
bool enterWorkingDirectory(const std::string& name, const CommandLine& line, std::string& error) {
    fs::path dir = line.dir;
    if (dir.empty() && !perUserDirectory(dir, error)) return false;
    std::vector<std::string> copied;
    if (line.dir.empty() || !line.data.empty()) {
        const fs::path data = line.data.empty() ? installedData(ownExecutable()) : fs::absolute(line.data);
        if (!seedDirectory(dir, data, error, &copied)) return false;
    }
    if (::chdir(dir.c_str()) != 0) {
        error = "cannot work in " + dir.string() + ": " + std::strerror(errno);
        return false;
    }
    try {
        // Settings just made start from the computer's zone; when they
        // cannot, standard output says which were kept.
        const std::string kept = startFreshSettings(copied);
        if (!kept.empty()) std::printf("%s: %s.\n", name.c_str(), kept.c_str());
    } catch (const FatalStop& stop) {
        error = stop.what();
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
    const bool entered = enterWorkingDirectory(name, line, error);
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
