// Reading the program's own files (the installation's data and the settings
// files), and the one form every stop about a file takes.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace tellura {

// Where the files are, for the messages about them; the command line sets
// it once before a program runs. Unset, a file is named as the program
// opens it and the advice is restoreAdvice.
struct FileHome {
    std::string dir;   // the working directory, absolute: messages name files under it
    // What to do about a damaged or missing NAME, one or more sentences.
    std::function<std::string(const std::string& name)> restore;
};
void setFileHome(FileHome home);

// "PATH: what is wrong. What to do." Every message that stops a program
// because of a file is built here, so they all read alike.
std::string fileStopText(const std::string& name, const std::string& wrong, const std::string& todo);

// What to do about a damaged or missing file of the installation, where
// no FileHome says better.
extern const char* const restoreAdvice;
std::string restoreAdviceFor(const std::string& name);
// What to do when a save failed.
extern const char* const saveAdvice;

// Stops with fileStopText(name, wrong, restoreAdviceFor(name)).
[[noreturn]] void damagedFileStop(const std::string& name, const std::string& wrong);

enum class Oversize { Refuse, KeepStart };

// The bytes of `name`, a regular file in the working directory. A file
// longer than `limit` bytes is refused (Refuse) or read only up to `limit`
// (KeepStart, for record files whose tail no screen shows). Anything else -
// missing, a directory, a FIFO that would block, a device that reads without
// end, a read error - gives nothing, and `why` (when given) says what is
// wrong in words that follow the file name ("is a directory, not a file").
std::optional<std::string> tryReadDataFile(const std::string& name, std::size_t limit, Oversize oversize,
                                           std::string* why = nullptr);

// Stops with damagedFileStop unless `name` is a regular file that can be
// opened for reading; reads nothing of it.
void requireDataFile(const std::string& name);

// The same, stopping with damagedFileStop instead of giving nothing.
std::string readDataFile(const std::string& name, std::size_t limit, Oversize oversize = Oversize::Refuse);

}  // namespace tellura
