// The scripted runner behind tellura-script: a program runs on its own
// thread, strictly taking turns with the script, so that every run of a
// script is the same. Before each command the program runs until it polls
// for a key with nothing queued.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/moment.h"
#include "core/pc.h"

namespace tellura::script {

enum class Kind {
    Type,          // keys: the characters
    Line,          // keys: the characters, then Enter
    Key,           // keys: named keys
    Wait,          // seconds
    Mouse,         // x, y, buttons
    ScreenText,    // file
    ScreenAttrs,   // file
    ScreenPng,     // file
    Expect,        // row, column, text
    ExpectPixel,   // x, y, value
};

struct Command {
    int lineNumber = 0;
    std::string source;              // the line as written
    Kind kind = Kind::Type;
    std::vector<Key> keys;   // the keys typed, in order
    double seconds = 0;
    int x = 0, y = 0, value = 0;     // mouse / expect-pixel; row, column in x, y
    int buttons = 0;
    std::string text;                // file name or expected text
};

// Parses a whole script; false with a message naming the line on error.
bool parseScript(std::istream& in, std::vector<Command>& commands, std::string& error);

struct Options {
    std::optional<Moment> clock;   // none: the computer's clock
    bool clockUniversal = false;   // the clock value is universal time, not the PC's reading
    bool mouse = true;
};

// "YYYY-MM-DDTHH:MM:SS", the PC clock's reading, or the same with a Z for
// universal time; a real date in the years 0 to 3000
bool parseClock(const std::string& text, Options& options);

enum Status { Finished = 0, ExpectFailed = 1, ScriptError = 2, ProgramEnded = 3 };

// The runner's command line (the arguments after its name).
struct RunnerLine {
    enum Action { Run, Help, Version } action = Run;
    Options options;
    std::string dir;            // empty: where it is started
    double timeout = 0;         // seconds, 0 for none; at most a day
    std::string program;        // as given; the caller knows the names
    std::string script;         // empty or "-": standard input
};

// false with a one-line message for a usage error.
bool parseRunnerLine(const std::vector<std::string>& args, RunnerLine& out, std::string& error);

// The most a script may hold: far more than any test writes, and a bound
// for a file that never ends (/dev/zero).
constexpr std::size_t maxScriptBytes = 4 * 1024 * 1024;

// The whole script from `name` (empty or "-": standard input), at most
// maxScriptBytes; false with a message naming the file (a directory, one
// that cannot be read, one that is too long).
bool readScriptText(const std::string& name, std::string& text, std::string& error);

// Runs `program` under the script; its own result is not the script's.
// Script messages go to `messages`. At the end of the script the program is
// told that the window closed and is waited for. Screen and expect commands
// after the program ended work on its last screen; any other command then
// gives ProgramEnded.
int runScript(const std::vector<Command>& commands, const Options& options,
              const std::function<int(Pc&)>& program, std::ostream& messages);

// The screen as the script commands write it.
std::string screenText(const Pc& pc);
std::string screenAttributes(const Pc& pc);

}  // namespace tellura::script
