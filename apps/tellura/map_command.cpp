/*
 * Draws the map of day and night once into a file, repeatedly as a wallpaper, or in a window.
 * runMapCommand parses the request, settles size, output and settings folder, opens one MapPicture
 * and hands it to the chosen mode. A frame passes from sceneAt through MapPicture::draw to
 * writeFrame, which encodes it and replaces the output file. In wallpaper mode runFrames sets the
 * pace, and one WallClock serves the sleeping, the wait for the user's command and the request to
 * stop. That clock has to exist before the picture is opened.
 */
#include "apps/tellura/map_command.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "apps/cli/workdir.h"
#include "apps/tellura/frame_schedule.h"
#include "apps/tellura/map_inputs.h"
#include "apps/tellura/map_options.h"
#include "apps/tellura/map_picture.h"
#include "apps/tellura/map_window.h"
#include "apps/tellura/picture_file.h"
#include "apps/tellura/then_command.h"
#include "apps/tellura/wall_clock.h"
#include "platform/sdl/picture_window.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace tellura::map {

namespace fs = std::filesystem;

namespace {

// The exit statuses besides 0: Usage for options that cannot be parsed, Failure for the rest.
constexpr int Failure = 1, Usage = 2;

int fail(const std::string& message) {
    std::fprintf(stderr, "tellura map: %s\n", message.c_str());
    return Failure;
}

// The folder of the output must take a new file: said before any drawing.
bool outputWritable(const std::string& path, std::string& error) {
    // A bare file name has an empty parent, which stands for the current folder.
    const fs::path parent = fs::path(path).parent_path();
    const std::string dir = parent.empty() ? "." : parent.string();
    std::error_code e;
    if (!fs::is_directory(dir, e)) {
        error = "cannot write " + path + ": " + dir + " is not a folder";
        return false;
    }
    if (::access(dir.c_str(), W_OK) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // The folder may be writable while the name itself belongs to a folder; an existing file of
    // that name passes, as it is to be replaced.
    if (fs::is_directory(path, e)) {
        error = "cannot write " + path + ": it is a folder";
        return false;
    }
    return true;
}

daynight::Scene sceneAt(std::int64_t unixSeconds, const daynight::Observer& observer,
                        const std::vector<daynight::Place>& places) {
    daynight::Scene scene;
    scene.moment = daynight::universalTimeFromUnix(double(unixSeconds));
    scene.observer = observer;
    scene.places = places;
    return scene;
}

// Exceptions become an error text so that a wallpaper can outlive one bad frame. That includes
// std::bad_alloc from the encoding, which therefore never reaches runMapCommand's own handler.
bool writeFrame(const daynight::Frame& frame, const std::string& path, std::string& error) {
    try {
        // Encoded whole in memory first, so a failure here leaves the existing picture untouched.
        const std::vector<std::uint8_t> png =
            encodePng(frame.image.pixels.data(), frame.image.width, frame.image.height);
        return replaceFile(path, png, error);
    } catch (const std::exception& e) {
        error = "cannot write " + path + ": " + e.what();
        return false;
    }
}

// The user's command, run directly (no shell) from the folder tellura was
// started in, with the picture's path in TELLURA_MAP; waited for unless a
// stop comes first. A failing command is reported and the frames go on.
void runThen(const std::vector<std::string>& words, const std::string& picture, WallClock& clock) {
    // Owns the text that argv points into, so it must live until the spawn is done. The words must
    // not be empty, as argv[0] is used below.
    const std::vector<std::string> argvWords = commandFor(words, picture);
    std::vector<char*> argv;
    for (const std::string& w : argvWords) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env;
    // An inherited TELLURA_MAP is dropped so that the child finds just the one added below. The 12
    // characters compared include the '=', so a variable such as TELLURA_MAPS is kept.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "TELLURA_MAP=", 12) != 0) env.emplace_back(*e);
    env.push_back("TELLURA_MAP=" + picture);
    std::vector<char*> envp;
    // The pointers are taken after the last push_back: growing `env` moves its strings and could
    // leave earlier pointers dangling.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    // The child gets the signals this process takes through its clock.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    // A blocked-signal mask is inherited across the spawn, so without an empty one the child could
    // not be ended by SIGTERM or SIGINT.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // The mask and the default set take effect just when their flags are set.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    // Looks argv[0] up in PATH and returns the error number itself, not through errno.
    const int e = posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    if (e != 0) {
        std::fprintf(stderr, "tellura map: cannot run %s: %s\n", argv[0], std::strerror(e));
        return;
    }
    int status = 0;
    // False means that no status was obtained, so there is nothing to report.
    if (!clock.waitForChild(pid, status)) return;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "tellura map: %s ended with status %d\n", argv[0], WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        std::fprintf(stderr, "tellura map: %s was ended by signal %d\n", argv[0], WTERMSIG(status));
}

int wallpaper(const MapRequest& request, const fs::path& folder, MapPicture& picture, const std::string& output,
              WallClock& clock) {
    std::vector<std::string> words;
    std::string error;
    // Split once before the first frame, so a command that cannot be split ends the run before
    // anything is drawn.
    if (!request.then.empty() && !splitCommandWords(request.then, words, error)) return fail(error);
    daynight::Observer observer;
    std::vector<daynight::Place> places;
    // Without a first reading there is nothing to fall back on, so here a failure ends the run;
    // later ones are merely reported.
    if (!readObserverAndPlaces(folder, observer, places, error)) return fail(error);
    int status = 0;
    // True until one picture has been written. It also spares the first frame a second reading of
    // the settings just read.
    bool first = true;
    runFrames(clock, request.everyMinutes, [&](std::int64_t moment) {
        // Settings changed in TLV35 meanwhile show in the next frame; a
        // file caught half-saved keeps the last good reading.
        if (!first && !readObserverAndPlaces(folder, observer, places, error))
            std::fprintf(stderr, "tellura map: %s (the previous settings are kept)\n", error.c_str());
        const daynight::Frame& frame = picture.draw(sceneAt(moment, observer, places));
        if (!writeFrame(frame, output, error)) {
            std::fprintf(stderr, "tellura map: %s\n", error.c_str());
            // The first picture failing is a wrong output, not bad luck.
            if (first) {
                status = Failure;
                return false;
            }
        } else if (!words.empty()) {
            // Reached only when the new picture is in place, so the command never runs for a frame
            // that failed.
            runThen(words, output, clock);
        }
        first = false;
        // Asked again because a stop may arrive while drawing or during the command; the loop then
        // ends with status 0.
        return !clock.stopAsked();
    });
    return status;
}

}  // namespace

int runMapCommand(std::span<const std::string_view> args) {
    MapRequest request;
    std::string error;
    if (!parseMapOptions(args, request, error)) {
        std::fprintf(stderr, "tellura map: %s (see tellura map --help)\n", error.c_str());
        return Usage;
    }
    if (request.action == MapRequest::Help) {
        std::fputs(mapUsageText().c_str(), stdout);
        return 0;
    }
    // Width 0 stands for no size given: the main screen's is used, or 1920x1080 when that cannot
    // be found.
    if (request.width == 0 && !mainScreenSize(request.width, request.height)) {
        request.width = 1920;
        request.height = 1080;
    }
    // Applies to a screen's size as well as to a requested one.
    request.width = std::clamp(request.width, MinWidth, MaxWidth);
    request.height = std::clamp(request.height, MinHeight, MaxHeight);

    std::string output;
    if (!request.output.empty()) {
        std::error_code e;
        // Made absolute because the path is also handed to the user's command, which may change
        // folder.
        output = fs::absolute(request.output, e).string();
        if (e) output = request.output;
        if (!outputWritable(output, error)) return fail(error);
    }
    fs::path folder;
    if (!settingsFolder(request.dir, folder, error)) return fail(error);

    // Signals are taken before the drawing threads start, so that they all
    // leave SIGTERM and SIGINT to the clock.
    std::optional<WallClock> clock;
    // Only this mode has a clock, so `clock` may be dereferenced for Wallpaper alone.
    if (request.action == MapRequest::Wallpaper) {
        clock.emplace();
        if (!clock->ready()) return fail(std::string("cannot set up the frame timer: ") + std::strerror(errno));
    }

    MapPicture picture;
    try {
        if (!picture.open(request, textureFolder(folder), error)) return fail(error);
        if (request.action == MapRequest::Window) {
            // F12's pictures go where TLV35's go: --dir, else the desktop's
            // pictures directory, else the per-user directory (the current
            // one before TLV35 has made it); never the installed data.
            fs::path pictures = request.dir;
            // The reason is not needed, as a missing per-user directory just leads to the current
            // one.
            std::string ignored;
            std::error_code e;
            if (pictures.empty()) pictures = cli::desktopPicturesDirectory();
            if (pictures.empty() && (!cli::perUserDirectory(pictures, ignored) || !fs::is_directory(pictures, e)))
                pictures = ".";
            return runMapWindow(request, folder, pictures, picture);
        }
        if (request.action == MapRequest::Wallpaper) return wallpaper(request, folder, picture, output, *clock);

        daynight::Observer observer;
        std::vector<daynight::Place> places;
        if (!readObserverAndPlaces(folder, observer, places, error)) return fail(error);
        // A single picture shows the requested moment, or else the present.
        const std::int64_t moment = request.at ? *request.at : std::int64_t(std::time(nullptr));
        if (!writeFrame(picture.draw(sceneAt(moment, observer, places)), output, error)) return fail(error);
        // Ahead of the std::exception handler, which would catch std::bad_alloc too and lose the
        // size from the message.
        return 0;
    } catch (const std::bad_alloc&) {
        return fail("not enough memory for a " + std::to_string(request.width) + "x" +
                    std::to_string(request.height) + " picture");
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

}  // namespace tellura::map
