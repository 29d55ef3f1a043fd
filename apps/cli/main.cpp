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
#include "core/datafile.h"
#include "core/printable.h"
#include "core/stop.h"

namespace tellura::cli {

namespace fs = std::filesystem;

namespace {

// A path as a message quotes it: the user's names, their bytes shown, never
// acted on.
std::string shownPath(const fs::path& path) { return printableText(path.string(), 4096); }

// Into DIR, or into the per-user directory after giving it the files of
// the installation it lacks (for a reset only made: the file reset is the
// one to copy); false with the message.
bool enterWorkingDirectory(const std::string& name, const CommandLine& line, std::string& error) {
    fs::path dir = line.dir;
    if (dir.empty() && !perUserDirectory(dir, error)) return false;
    std::vector<std::string> copied;
    if (line.action == CommandLine::Reset) {
        std::error_code e;
        if (line.dir.empty() && !fs::is_directory(dir, e) && !fs::create_directories(dir, e)) {
            error = "cannot make the per-user directory " + shownPath(dir) + ": " + e.message();
            return false;
        }
    } else if (line.dir.empty() || !line.data.empty()) {
        const fs::path data = line.data.empty() ? installedData(ownExecutable()) : fs::absolute(line.data);
        if (!seedDirectory(dir, data, error, &copied)) return false;
    }
    if (::chdir(dir.c_str()) != 0) {
        error = "cannot work in " + shownPath(dir) + ": " + std::strerror(errno);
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

std::string currentDirectory() {
    std::error_code e;
    const fs::path here = fs::current_path(e);
    return e ? std::string(".") : here.string();
}

// The messages about a damaged or missing file say where it is and what
// to do there: an installed program's own reset, or a copy into DIR.
void describeFileHome(Program program, const CommandLine& line) {
    const std::string dir = currentDirectory();
    const fs::path data = installedData(ownExecutable());
    const bool perUser = line.dir.empty();
    setFileHome({dir, [program, perUser, dir, data](const std::string& name) {
                     const Program owner = resetterOf(name, program);
                     if (perUser && owner != Program::None)
                         return "Run \"" + commandName(owner) + " --reset " + name +
                                "\" to put the installation's file back (an old one is kept as " + name +
                                ".bak), then start the program again.";
                     std::error_code e;
                     const fs::path installed = data / name;
                     const std::string from =
                         fs::is_regular_file(installed, e) ? " (" + installed.string() + ")" : std::string();
                     return "Copy the installation's file" + from + " into " + dir +
                            ", then start the program again.";
                 }});
}

// --print-dir: the directory a start with this command line works in,
// neither made nor filled.
int printDirectory(const std::string& name, const CommandLine& line) {
    fs::path dir = line.dir;
    std::string error;
    if (dir.empty() && !perUserDirectory(dir, error)) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return Stopped;
    }
    std::error_code e;
    const fs::path absolute = fs::absolute(dir, e);
    std::printf("%s\n", (e ? dir : absolute.lexically_normal()).string().c_str());
    return Ok;
}

// --reset FILE: the installation's FILE in place of the one in the working
// directory, which is kept as FILE.bak (replacing an older one).
int resetFile(const std::string& name, const CommandLine& line) {
    const fs::path data = installedData(ownExecutable());
    const fs::path installed = data / line.reset;
    const std::string dir = currentDirectory();
    const fs::path target = fs::path(dir) / line.reset;
    const fs::path backup = fs::path(dir) / (line.reset + ".bak");
    std::error_code e;
    if (!fs::is_regular_file(installed, e)) {
        std::fprintf(stderr, "%s: cannot reset %s: the installation has no %s (reinstall TELLURA)\n", name.c_str(),
                     shownPath(target).c_str(), shownPath(installed).c_str());
        return Stopped;
    }
    FileBeside copy(target);
    int copying = copy.createNamed("." + line.reset + ".reset-" + std::to_string(::getpid()), 0644);
    if (!copying) copying = copyFile(installed, copy);
    if (copying) {
        std::fprintf(stderr, "%s: cannot reset %s: %s\n", name.c_str(), shownPath(target).c_str(),
                     std::strerror(copying));
        return Stopped;
    }
    const bool hadOne = fs::exists(fs::symlink_status(target, e));
    if (hadOne && ::rename(target.c_str(), backup.c_str()) != 0) {
        const int failure = errno;
        std::fprintf(stderr, "%s: cannot keep %s as %s: %s\n", name.c_str(), shownPath(target).c_str(),
                     shownPath(backup).c_str(), std::strerror(failure));
        return Stopped;
    }
    if (int failure = copy.replace()) {
        std::fprintf(stderr, "%s: cannot reset %s: %s%s\n", name.c_str(), shownPath(target).c_str(),
                     std::strerror(failure), hadOne ? ("; the old file is " + shownPath(backup)).c_str() : "");
        return Stopped;
    }
    if (hadOne) std::printf("%s: %s is the installation's again; the old one is kept as %s\n", name.c_str(),
                            target.c_str(), backup.c_str());
    else std::printf("%s: %s is the installation's again\n", name.c_str(), target.c_str());
    return Ok;
}

// Where F12 puts pictures: with --dir that directory, else the desktop's
// pictures directory, else ~/Pictures, else the per-user directory.
std::string picturesDirectory(const CommandLine& line) {
    const std::string here = currentDirectory();
    if (!line.dir.empty()) return here;
    const std::string found = desktopPicturesDirectory();
    return found.empty() ? here : found;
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
    if (line.action == CommandLine::PrintDir) return printDirectory(name, line);

    // The picture's name is the caller's, relative to where they are.
    std::string picture;
    if (line.action == CommandLine::Snapshot) {
        std::error_code e;
        picture = fs::absolute(line.snapshot, e).string();
        if (e) picture = line.snapshot;
    }
    // Found before the window opens, a stop needs none: it is said here.
    if (!enterWorkingDirectory(name, line, error)) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return Stopped;
    }
    if (line.action == CommandLine::Reset) return resetFile(name, line);
    describeFileHome(program, line);
    if (line.action == CommandLine::Snapshot) return takeSnapshot(program, line, picture);

    const WindowSetup setup{name, picturesDirectory(line), line.fill};
    return window(setup, [program](Pc& pc, const ShowProgram& show) {
        return launch(pc, program, StopNotice::OnScreenToo, [&show](Program shown) { show(programName(shown)); });
    });
}

}  // namespace tellura::cli
