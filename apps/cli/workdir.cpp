/*
 * Works out which directories a program uses and fills a working directory from the installation
 * without overwriting anything already there. The lookups take environment values only when they
 * are absolute paths, and they create nothing. seedDirectory sweeps leftovers of killed starts,
 * then writes each lacking file under a hidden temporary name and moves it into place when whole.
 * The names it placed go to startFreshSettings, so the caller must seed first, then change into
 * the directory, then start the settings.
 */
#include "apps/cli/workdir.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "core/firststart.h"
#include "core/printable.h"
#include "platform/emu/computerzone.h"

namespace tellura::cli {

namespace fs = std::filesystem;

namespace {

// A path as a message quotes it: the user's names, their bytes shown, never
// acted on.
std::string shownPath(const fs::path& path) { return printableText(path.string(), 4096); }

std::string reason(int error) { return std::strerror(error); }

}  // namespace

// Returns 0 or an errno value. `to` must already be created, and giving it its final name is left
// to the caller, so a failed copy never shows under the real name. If `from` cannot be opened,
// `to` is left untouched.
int copyFile(const fs::path& from, FileBeside& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    int failure = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            // A signal interrupted the read before any data came, so it is tried again rather than
            // reported.
            if (errno == EINTR) continue;
            failure = errno;
            break;
        }
        if ((failure = to.write(buffer, std::size_t(got)))) break;
    }
    ::close(in);
    // Closed even after a failure. A delayed write error may show up only here, so its result
    // counts, but an earlier failure is the one reported.
    const int closing = to.close();
    return failure ? failure : closing;
}

namespace {

// ".NAME.new-PID": the name a copy is written under before it is renamed.
std::string copyPrefix(const fs::path& name) {
    // Shared by the code that names a copy and the sweep that looks for old ones, so the two must
    // change together.
    std::string prefix(1, '.');
    prefix.append(name.string()).append(".new-");
    return prefix;
}
std::string copyName(const fs::path& name, pid_t pid) { return copyPrefix(name).append(std::to_string(pid)); }

// A first start killed while it copied leaves its copy under that name.
// Removed once the process that made it is gone; one still running (a
// second start at the same time) keeps its own.
void sweepKilledCopies(const fs::path& dir, const std::vector<fs::path>& names) {
    std::error_code e;
    // Matches are gathered first and removed after the walk, so the directory does not change
    // while it is being read. A directory that cannot be read just ends the sweep.
    std::vector<fs::path> found;
    for (fs::directory_iterator it(dir, e), end; !e && it != end; it.increment(e)) {
        const std::string entry = it->path().filename().string();
        for (const fs::path& name : names) {
            const std::string prefix = copyPrefix(name);
            if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) continue;
            const std::string digits = entry.substr(prefix.size());
            // At most nine digits: 999999999 fits a 32-bit number, so stol cannot overflow and
            // throw. Names with anything else after the prefix are not ours and stay.
            if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
            const pid_t pid = pid_t(std::stol(digits));
            // Signal 0 delivers nothing and only asks whether the process exists. ESRCH alone
            // means it is gone; EPERM means it runs under another user, so its copy is kept. Zero
            // is excluded because kill would take it as the caller's own process group.
            if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) found.push_back(it->path());
        }
    }
    for (const fs::path& path : found) ::unlink(path.c_str());
}

}  // namespace

namespace {

bool isDirectory(const std::string& path) {
    std::error_code e;
    return !path.empty() && path[0] == '/' && fs::is_directory(path, e);
}

// XDG_PICTURES_DIR="$HOME/Pictures" as user-dirs.dirs writes it: a
// double-quoted value, absolute or starting with $HOME.
std::string picturesFromUserDirs(const fs::path& file, const std::string& home) {
    std::ifstream in(file);
    std::string line, found;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
        // The length check keeps a lone quote from passing as both the opening and the closing
        // one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) continue;
            // Drops the five characters of $HOME: with home /home/u, "$HOME/Pictures" becomes
            // /home/u/Pictures.
            value = home + value.substr(5);
        }
        found = value;   // the last one counts, as for the shell that sources it
    }
    return found;
}

}  // namespace

std::string desktopPicturesDirectory() {
    const char* fromEnvironment = std::getenv("XDG_PICTURES_DIR");
    // A candidate counts only if it exists as a directory; otherwise the search moves on to the
    // next, and an empty result leaves the choice to the caller.
    if (fromEnvironment && isDirectory(fromEnvironment)) return fromEnvironment;
    const char* homeVariable = std::getenv("HOME");
    const std::string home = homeVariable && homeVariable[0] == '/' ? homeVariable : "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    fs::path userDirs;
    if (config && config[0] == '/') userDirs = fs::path(config) / "user-dirs.dirs";
    else if (!home.empty()) userDirs = fs::path(home) / ".config" / "user-dirs.dirs";
    if (!userDirs.empty()) {
        const std::string named = picturesFromUserDirs(userDirs, home);
        // A list that names the home itself means no pictures folder.
        if (isDirectory(named) && fs::path(named).lexically_normal() != fs::path(home + "/").lexically_normal())
            return named;
    }
    if (!home.empty() && isDirectory(home + "/Pictures")) return home + "/Pictures";
    return "";
}

// Only computes the path, so --print-dir can use it without making anything. XDG_DATA_HOME=/data
// gives /data/tellura; failing that, HOME=/home/u gives /home/u/.local/share/tellura.
bool perUserDirectory(fs::path& out, std::string& error) {
    // Relative values are to be ignored, as the base directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        out = fs::path(xdg) / "tellura";
        return true;
    }
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        out = fs::path(home) / ".local" / "share" / "tellura";
        return true;
    }
    error = "no per-user directory: neither XDG_DATA_HOME nor HOME is set to an absolute path "
            "(set one of them, or name a working directory with --dir DIR)";
    return false;
}

fs::path ownExecutable() {
    std::error_code e;
    // The kernel's link names the running binary however it was started, which argv[0] would not.
    fs::path self = fs::read_symlink("/proc/self/exe", e);
    return e ? fs::path() : self;
}

fs::path installedData(const fs::path& executable) {
    // Found relative to the binary, so the installation can sit under any prefix: /usr/bin/tlv35
    // gives /usr/share/tellura.
    return (executable.parent_path() / ".." / "share" / "tellura").lexically_normal();
}

// The installed data is checked before `dir` is made, so a missing installation leaves no empty
// directory behind. Stops at the first failure; files already placed stay, and a later call skips
// them and copies the rest. `copied` may be null.
bool seedDirectory(const fs::path& dir, const fs::path& data, std::string& error, std::vector<std::string>* copied) {
    std::error_code e;
    if (!fs::is_directory(data, e)) {
        error = "the installed data is missing: " + shownPath(data) +
                " is not a folder (reinstall TELLURA, or name a working directory with --dir DIR)";
        return false;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(data, e))
        // data/'s README is for the readers of the source, not the programs.
        if (entry.is_regular_file(e) && entry.path().filename() != "README") files.push_back(entry.path().filename());
    if (e) {
        error = "cannot read the installed data in " + shownPath(data) + ": " + e.message();
        return false;
    }
    if (files.empty()) {
        error = "the installed data is missing: " + shownPath(data) + " holds no files (reinstall TELLURA)";
        return false;
    }
    // Directory order is unspecified; sorting makes the copying order, and so the file a failure
    // names, the same each time.
    std::sort(files.begin(), files.end());

    const fs::file_status status = fs::status(dir, e);
    if (fs::exists(status) && !fs::is_directory(status)) {
        error = "cannot use " + shownPath(dir) + " as the per-user directory: something that is not a folder is in its place";
        return false;
    }
    if (!fs::exists(status)) {
        fs::create_directories(dir, e);
        if (e) {
            error = "cannot make the per-user directory " + shownPath(dir) + ": " + e.message();
            return false;
        }
    }
    sweepKilledCopies(dir, files);
    for (const fs::path& name : files) {
        const fs::path target = dir / name;
        // Anything of that name is the user's, even a dangling link.
        if (fs::exists(fs::symlink_status(target, e))) continue;
        // The user's file wins over the copy if one appears meanwhile.
        FileBeside copy(target);
        int failure = copy.createNamed(copyName(name, ::getpid()), 0644);
        if (failure == 0) failure = copyFile(data / name, copy);
        bool placed = false;
        if (failure == 0) failure = copy.placeUnlessTaken(placed);
        // When another file took the name first, `placed` is false without an error. That file is
        // not listed as copied, so startFreshSettings leaves its settings alone.
        if (failure == 0 && placed && copied) copied->push_back(name.string());
        if (failure != 0) {
            error = "cannot copy " + name.string() + " from the installed data into " + shownPath(dir) + ": " +
                    reason(failure);
            return false;
        }
    }
    return true;
}

std::string startFreshSettings(const std::vector<std::string>& copied) {
    std::vector<Edition> fresh;
    // Only editions whose settings file was just copied are passed on; settings the user already
    // had are not in `copied`.
    for (Edition edition : {Edition::VGA, Edition::CGA})
        for (const std::string& file : copied)
            if (file == settingsFileName(edition)) fresh.push_back(edition);
    return seedFreshSettings(fresh, emu::computerZoneName(), emu::computerZoneAt(emu::universalNow()));
}

}  // namespace tellura::cli
