// The working directory of an installed program: the per-user directory,
// made on first start and given each file of the installed data it lacks.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/newfile.h"

namespace tellura::cli {

// $XDG_DATA_HOME/tellura when that is set to an absolute path, else
// $HOME/.local/share/tellura; false with a message when neither is set.
bool perUserDirectory(std::filesystem::path& out, std::string& error);

// The installed data beside an executable: <exe>/../share/tellura.
std::filesystem::path installedData(const std::filesystem::path& executable);
// This process's executable.
std::filesystem::path ownExecutable();

// Makes `dir` (and its parents) when missing and copies in each regular
// file of `data` that `dir` has no entry of that name for. A file there is
// never replaced. Each copy goes to a temporary name first and is renamed
// into place only when whole, so a failed copy leaves nothing behind.
// false with a message naming the directory or file on failure. `copied`,
// when given, receives the names of the files copied in.
bool seedDirectory(const std::filesystem::path& dir, const std::filesystem::path& data, std::string& error,
                   std::vector<std::string>* copied = nullptr);

// The settings files among `copied`, just copied into the current
// directory, start from the computer's time zone and its place. Returns
// the line that tells the user which settings were kept when the zone is
// not known, else nothing. Stops with FatalStop on a settings file it
// cannot read or save.
std::string startFreshSettings(const std::vector<std::string>& copied);

// Copies `from` into the new file `to`, and closes it synced; the errno of
// the first failure, 0 when whole.
int copyFile(const std::filesystem::path& from, FileBeside& to);

// The desktop's pictures directory: $XDG_PICTURES_DIR, else the one
// user-dirs.dirs names, else ~/Pictures; only one that is a directory,
// absolute; empty when there is none.
std::string desktopPicturesDirectory();

}  // namespace tellura::cli
