/*
 * Reads the runner's command line and script, then plays the script against a program on an
 * emulated PC. parseScript checks every line and turns it into a Command, so runScript deals with
 * well-formed commands. The program runs on its own thread, and Turns lets one side go at a time:
 * the program gives way at an idle poll, the script lets it go on with resume. Between turns the
 * script can use the keyboard, mouse and screen without locking the machine. Each return of
 * runScript closes the program and joins its thread first.
 */
#include "tools/script/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <istream>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>

#include "core/printable.h"
#include "core/stop.h"
#include "platform/emu/cp437.h"
#include "platform/emu/hostkeys.h"
#include "platform/emu/idlehost.h"
#include "platform/emu/machine.h"
#include "platform/headless/png.h"

namespace tellura::script {

namespace {

constexpr double Tick = 0.05;   // clock step of a wait, in seconds

std::string upper(std::string s) {
    // toupper is defined for unsigned char values, so the cast is needed for characters above 127
    // where char is signed.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// stol throws on text without digits and on overflow, and the catch turns both into false. The
// used count refuses "12x". The limit of a million keeps later sums, such as a column plus a text
// length, well inside an int.
bool toInt(const std::string& s, int& out) {
    try {
        std::size_t used = 0;
        const long v = std::stol(s, &used);
        if (used != s.size() || v < -1000000 || v > 1000000) return false;
        out = int(v);
        return true;
    } catch (...) {
        return false;
    }
}

bool toSeconds(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        // NaN fails the first comparison and infinity the second, so a wait has a finite length.
        return used == s.size() && out >= 0 && out < 1e7;
    } catch (...) {
        return false;
    }
}

// A single character stands for itself, so "a" and "A" are different keys, while longer names
// match in either case: "enter" is ENTER.
bool namedKey(const std::string& name, Key& key) {
    // The hosts' key table, and the blank, which the window and the page
    // type as text.
    static const struct {
        const char* name;
        emu::PcKeyKind kind;
        char code;
    } table[] = {
#define TELLURA_SCRIPT_ROW(sdl, page, script, kind, code) {script, emu::PcKeyKind::kind, char(code)},
        TELLURA_HOST_KEYS(TELLURA_SCRIPT_ROW)
#undef TELLURA_SCRIPT_ROW
        {"SPACE", emu::PcKeyKind::Plain, ' '},
    };
    const std::string cp = emu::utf8ToCp437(name);
    // The length is tested after conversion, because a letter such as é is two bytes in UTF-8 but
    // one in CP437. A character outside CP437 also converts to '?', so a '?' counts when it was
    // typed as one byte and is otherwise looked up as a name.
    if (cp.size() == 1 && (name.size() == 1 || cp[0] != '?')) {
        key = Key::typed(cp[0]);
        return true;
    }
    const std::string wanted = upper(name);
    // Rows of the shared host table without a script name hold a null pointer there and are passed
    // over.
    for (const auto& entry : table)
        if (entry.name && wanted == entry.name) {
            key = entry.kind == emu::PcKeyKind::Plain ? Key::typed(entry.code) : Key::extended(entry.code);
            return true;
        }
    return false;
}

// Everything after the first blank following the command word.
std::string rest(const std::string& line, std::size_t wordEnd) {
    // One blank is dropped and further ones are kept, so "type  x" types a blank and then x.
    return wordEnd < line.size() ? line.substr(wordEnd + 1) : std::string();
}

}  // namespace

// Stops at the first bad line and returns false with the reason in error. The commands read before
// it are left in the vector, so a caller must not run them after a failure.
bool parseScript(std::istream& in, std::vector<Command>& commands, std::string& error) {
    std::string line;
    // Blank and comment lines are counted too, so the numbers in messages match those of an
    // editor.
    for (int number = 1; std::getline(in, line); ++number) {
        // Removes what a CR LF line end leaves behind; otherwise it would be typed as a key or
        // become part of a file name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // Blanks in front are dropped, but those at the end stay and are typed by type and line.
        line = line.substr(first);
        // find gives npos for a command without arguments, and min turns that into the line's
        // length. A blank ends the word; a tab does not.
        const std::size_t wordEnd = std::min(line.find(' '), line.size());
        const std::string word = line.substr(0, wordEnd);
        const std::vector<std::string> args = words(rest(line, wordEnd));
        Command c;
        c.lineNumber = number;
        c.source = line;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why + ": " + printableText(line, 200);
            return false;
        };
        if (word == "type" || word == "line") {
            c.kind = word == "type" ? Kind::Type : Kind::Line;
            for (char ch : emu::utf8ToCp437(rest(line, wordEnd))) c.keys.push_back(Key::typed(ch));
            if (c.kind == Kind::Line) c.keys.push_back(Key::typed(key::Enter));
            // Enter has already been added for line, so an empty line command presses Enter alone,
            // while an empty type is refused.
            if (c.keys.empty()) return fail("nothing to type");
        } else if (word == "key") {
            c.kind = Kind::Key;
            if (args.empty()) return fail("no key named");
            for (const std::string& name : args) {
                Key k;
                if (!namedKey(name, k)) return fail("unknown key " + name);
                c.keys.push_back(k);
            }
        } else if (word == "wait") {
            c.kind = Kind::Wait;
            if (args.size() != 1 || !toSeconds(args[0], c.seconds)) return fail("wait takes seconds");
        } else if (word == "mouse") {
            c.kind = Kind::Mouse;
            if (args.size() < 2 || args.size() > 3 || !toInt(args[0], c.x) || !toInt(args[1], c.y))
                return fail("mouse takes X Y [none|left|right|both|0-3]");
            // By name, or as the driver's button bits 0 to 3.
            const std::string b = args.size() == 3 ? args[2] : "none";
            // The position in this list is the button value: left is 1, right is 2 and both is 1 +
            // 2 = 3.
            static const char* const names[] = {"none", "left", "right", "both"};
            const auto named = std::find(std::begin(names), std::end(names), b);
            if (named != std::end(names)) c.buttons = int(named - std::begin(names));
            else if (b.size() == 1 && b[0] >= '0' && b[0] <= '3') c.buttons = b[0] - '0';
            else return fail("unknown buttons " + b);
        } else if (word == "screen") {
            if (args.size() != 2) return fail("screen takes text|attrs|png FILE");
            if (args[0] == "text") c.kind = Kind::ScreenText;
            else if (args[0] == "attrs") c.kind = Kind::ScreenAttrs;
            else if (args[0] == "png") c.kind = Kind::ScreenPng;
            else return fail("screen takes text|attrs|png FILE");
            c.text = args[1];
        } else if (word == "expect") {
            c.kind = Kind::Expect;
            // expect ROW COL TEXT: the text is everything after one blank.
            std::istringstream fields(rest(line, wordEnd));
            std::string row, column;
            fields >> row >> column;
            // For expect, x holds the row and y the column, unlike mouse and expect-pixel, where x
            // is the first screen coordinate.
            if (!toInt(row, c.x) || !toInt(column, c.y)) return fail("expect takes ROW COL TEXT");
            std::string tail;
            std::getline(fields, tail);
            if (tail.empty()) return fail("expect takes ROW COL TEXT");
            // The stream stops right behind the column, so tail begins with the separating blank.
            // Dropping just that one keeps blanks that belong to the text: "expect 3 5  OK" looks
            // for " OK".
            c.text = tail.substr(1);
            if (c.text.empty()) return fail("expect takes ROW COL TEXT");
        } else if (word == "expect-pixel") {
            c.kind = Kind::ExpectPixel;
            if (args.size() != 3 || !toInt(args[0], c.x) || !toInt(args[1], c.y) || !toInt(args[2], c.value))
                return fail("expect-pixel takes X Y VALUE");
        } else {
            return fail("unknown command " + word);
        }
        commands.push_back(std::move(c));
    }
    return true;
}

// The options are changed after the whole text has been accepted, so a refused value leaves them
// as they were.
bool parseClock(const std::string& text, Options& o) {
    Moment m;
    bool universal = false;
    if (readClockMoment(text, m, universal) != MomentFault::None) return false;
    o.clock = m;
    o.clockUniversal = universal;
    return true;
}

std::string screenText(const Pc& pc) { return emu::consoleText(pc.console); }

std::string screenAttributes(const Pc& pc) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    const TextConsole& con = pc.console;
    for (int r = 1; r <= con.rows(); ++r) {
        for (int c = 1; c <= con.columns(); ++c) {
            const auto [fg, bg] = con.coloursAt(r, c);
            // Two hex digits a cell, foreground before background: colour 7 on 1 gives "71". The
            // mask keeps the index inside the 16 digits.
            out += hex[fg & 15];
            out += hex[bg & 15];
        }
        out += '\n';
    }
    return out;
}

namespace {

// The turn-taking of the script and the program: the program's idle poll
// hands the turn back to the script, except while a wait lets the clock run.
class Turns {
public:
    // Program side, at each idle poll.
    void idle(emu::Machine& m) {
        std::unique_lock lock(mutex_);
        // Repeated subtraction of 0.05 leaves rounding crumbs, and the small threshold keeps one
        // from costing another step. A wait of 0.12 runs as 0.05, 0.05 and 0.02, each at its own
        // poll; the poll after the last step hands the turn back.
        if (waitLeft_ > 1e-9) {
            const double step = std::min(Tick, waitLeft_);
            waitLeft_ -= step;
            // The lock is given up first, so the mutex is not held while the clock runs.
            lock.unlock();
            emu::letClockRun(m, step);
            return;
        }
        // With two free polls the program goes round twice and gives way at the third poll.
        if (freePolls_ > 0) {
            --freePolls_;
            return;
        }
        programTurn_ = false;
        changed_.notify_all();
        // The condition is tested again on each wakeup, so a spurious one does not let the program
        // run in the script's turn.
        changed_.wait(lock, [&] { return programTurn_; });
        // The close happens on the program's own thread, once it has been given its last turn.
        if (closing_) m.close();
    }

    // Script side: let the program run until its next idle poll or its end.
    void resume(double wait = 0, int freePolls = 0, bool closing = false) {
        std::unique_lock lock(mutex_);
        // After the program has ended nobody would hand the turn back, and the wait below would
        // not finish.
        if (done_) return;
        waitLeft_ = wait;
        freePolls_ = freePolls;
        // Once set, closing stays set, whatever later calls pass.
        closing_ = closing_ || closing;
        programTurn_ = true;
        changed_.notify_all();
        // Blocks the script until the program gives way in idle or ends in finish.
        changed_.wait(lock, [&] { return !programTurn_ || done_; });
    }

    // Program thread: wait for the first turn, and say when it is over.
    void awaitFirstTurn() {
        std::unique_lock lock(mutex_);
        // Returns at once if resume came first, since the flag is already set; the order in which
        // the two threads start does not matter.
        changed_.wait(lock, [&] { return programTurn_; });
    }
    void finish() {
        std::lock_guard lock(mutex_);
        done_ = true;
        programTurn_ = false;
        changed_.notify_all();
    }
    bool done() {
        std::lock_guard lock(mutex_);
        return done_;
    }

private:
    // Guards the two turn flags, the closing flag and both counters, which the script's and the
    // program's threads share.
    std::mutex mutex_;
    std::condition_variable changed_;
    bool programTurn_ = false;
    bool done_ = false;
    bool closing_ = false;
    double waitLeft_ = 0;
    int freePolls_ = 0;
};

bool writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
    // Flushing before the test brings out errors that buffering would hide, such as a full disk. A
    // file that could not be opened gives false as well.
    return bool(out.flush());
}

// The remaining commands look at or save the screen, which keeps its last contents after the
// program has ended, so they still run then.
bool needsProgram(Kind k) {
    return k == Kind::Type || k == Kind::Line || k == Kind::Key || k == Kind::Wait || k == Kind::Mouse;
}

}  // namespace

bool parseRunnerLine(const std::vector<std::string>& args, RunnerLine& out, std::string& error) {
    out = RunnerLine{};
    std::vector<std::string> positional;
    // The whole line is read first: an error anywhere wins over --help and
    // --version.
    bool help = false, version = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the value and moves the index past it, so the loop does not
        // read it again as an option or a name. It returns false when the line ends first.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--dir") {
            if (!value(out.dir) || out.dir.empty()) {
                error = "--dir needs a directory";
                return false;
            }
        } else if (arg == "--clock") {
            if (!value(v) || !parseClock(v, out.options)) {
                error = "--clock needs YYYY-MM-DDTHH:MM:SS or YYYY-MM-DDTHH:MM:SSZ";
                return false;
            }
        } else if (arg == "--no-mouse") {
            out.options.mouse = false;
        } else if (arg == "--timeout") {
            // NaN would turn the timeout off and infinities overflow the
            // sleep: only a number of seconds up to a day is taken.
            char* end = nullptr;
            const bool given = value(v);
            const double seconds = given ? std::strtod(v.c_str(), &end) : 0;
            // The order of the tests matters: end is null when no value was given, so that case
            // must be caught before end is followed. An empty value would pass the end test and is
            // refused by itself.
            if (!given || v.empty() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0 ||
                seconds > 86400) {
                error = "--timeout needs a number of seconds above 0, at most 86400 (a day)";
                return false;
            }
            out.timeout = seconds;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            // A lone "-" does not come here but counts as a name, because readScriptText takes it
            // for standard input.
            error = "unknown option " + printableText(arg);
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    // Comes before the count of names, so --help works without a program. Help wins when both are
    // given.
    if (help || version) {
        out.action = help ? RunnerLine::Help : RunnerLine::Version;
        return true;
    }
    if (positional.empty() || positional.size() > 2) {
        error = "name one program and at most one script";
        return false;
    }
    out.program = positional[0];
    if (positional.size() == 2) out.script = positional[1];
    return true;
}

bool readScriptText(const std::string& name, std::string& text, std::string& error) {
    const bool standardInput = name.empty() || name == "-";
    const std::string shownName = standardInput ? "the standard input" : printableText(name);
    // Descriptor 0 is borrowed, not opened here, so it is not closed on any path below.
    const int fd = standardInput ? 0 : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read script " + shownName + ": " + std::strerror(errno);
        return false;
    }
    auto fail = [&](const std::string& why) {
        if (!standardInput) ::close(fd);
        error = "cannot read script " + shownName + ": " + why;
        return false;
    };
    struct stat status {};
    // A directory can be opened for reading and fails at the first read; asking beforehand gives a
    // clearer message.
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) return fail("it is a directory");
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            // A signal that interrupts the read is no error, and the read is tried again.
            if (errno == EINTR) continue;
            // The message is copied into a string before fail closes the file, which could change
            // errno.
            return fail(std::strerror(errno));
        }
        // Tested before appending, so the text does not exceed the limit and endless input stops
        // here.
        if (text.size() + std::size_t(got) > maxScriptBytes)
            return fail("it is longer than " + std::to_string(maxScriptBytes) + " bytes");
        text.append(buffer, std::size_t(got));
    }
    if (!standardInput) ::close(fd);
    return true;
}

// Plays the commands in order and returns the first failure's status, or Finished. The machine,
// the turns and the host live on this stack and the program's thread refers to them, so that
// thread must be joined before returning.
int runScript(const std::vector<Command>& commands, const Options& options,
              const std::function<int(Pc&)>& program, std::ostream& messages) {
    emu::Machine machine;
    Turns turns;
    emu::IdleHost host;
    host.options.onIdle = [&turns](emu::Machine& m) { turns.idle(m); };
    machine.setHost(&host);
    machine.mouse.setPresent(options.mouse);
    // Set before the first turn, so the program starts with the chosen time.
    if (const auto& t = options.clock) {
        if (options.clockUniversal) machine.clock.setFixedUniversal(t->year, t->month, t->day, t->hour, t->minute, t->second);
        else machine.clock.setFixed(t->year, t->month, t->day, t->hour, t->minute, t->second);
    }

    // No exception may leave the thread function, as that would terminate the whole process. After
    // any of the handlers, finish must still be reached, or the script would wait for a turn that
    // does not come back.
    std::thread runner([&] {
        turns.awaitFirstTurn();
        // Its exit status is not the script's: the program's own messages
        // are on standard error.
        try {
            program(machine.pc());
        } catch (const WindowClosed&) {
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "the program stopped on an unknown exception\n");
        }
        turns.finish();
    });

    auto stop = [&](int status) {
        // Wakes a program that waits in idle, with the order to close; if it has already ended,
        // this returns at once. The join must follow, because destroying a thread that is still
        // joinable terminates the process.
        turns.resume(0, 0, true);
        runner.join();
        return status;
    };

    // Starts the program and lets it reach its first idle poll, so the first command finds it
    // ready for input.
    turns.resume();
    for (const Command& c : commands) {
        if (needsProgram(c.kind) && turns.done()) {
            messages << "tellura-script: the program ended before line " << c.lineNumber << ": "
                     << printableText(c.source, 200)
                     << "\n";
            return stop(ProgramEnded);
        }
        switch (c.kind) {
        case Kind::Type:
        case Kind::Line:
        case Kind::Key:
            // The keys of a command are queued together, and the program gets one turn for all of
            // them.
            for (const Key& k : c.keys) machine.pushKey(k);
            turns.resume();
            break;
        case Kind::Wait:
            turns.resume(c.seconds);
            break;
        case Kind::Mouse:
            machine.pushMouse(c.x, c.y, c.buttons);
            // Two rounds of its loop for the program to see the pointer.
            turns.resume(0, 2);
            break;
        case Kind::ScreenText:
        case Kind::ScreenAttrs:
        case Kind::ScreenPng: {
            bool ok;
            if (c.kind == Kind::ScreenPng) ok = emu::writeScreenPng(c.text, machine);
            else ok = writeFile(c.text, c.kind == Kind::ScreenText ? screenText(machine.pc()) : screenAttributes(machine.pc()));
            if (!ok) {
                messages << "tellura-script: line " << c.lineNumber << ": cannot write " << printableText(c.text, 200)
                         << "\n";
                return stop(ScriptError);
            }
            break;
        }
        case Kind::Expect: {
            // The program is held in idle or has ended, so the screen does not change while it is
            // compared.
            const TextConsole& con = machine.console;
            const std::string wanted = emu::utf8ToCp437(c.text);
            // Characters outside CP437 come out as '?' and never match.
            bool match = emu::cp437ToUtf8(wanted) == c.text && c.x >= 1 && c.x <= con.rows() && c.y >= 1 &&
                         c.y + int(wanted.size()) - 1 <= con.columns();
            std::string found;
            // Collects what the screen shows even when the match has already failed, because the
            // message quotes it. It stops at the right edge: for three characters from column 79
            // of 80 it finds two.
            for (int i = 0; i < int(wanted.size()) && c.x >= 1 && c.x <= con.rows(); ++i) {
                const int col = c.y + i;
                if (col < 1 || col > con.columns()) break;
                const unsigned char ch = con.charAt(c.x, col);
                // A cell holding 0 counts as a blank, so text with blanks matches cells that were
                // cleared to 0.
                found += char(ch == 0 ? ' ' : ch);
            }
            if (found != wanted) match = false;
            if (!match) {
                messages << "tellura-script: line " << c.lineNumber << ": expected \"" << printableText(c.text, 200)
                         << "\" at row "
                         << c.x << ", column " << c.y << ", found \"" << emu::cp437ToUtf8(found) << "\"\n";
                return stop(ExpectFailed);
            }
            break;
        }
        case Kind::ExpectPixel: {
            int value;
            if (machine.mode() == DisplayMode::Vga640) value = machine.vga.pixel(c.x, c.y);
            else if (machine.mode() == DisplayMode::Cga320) value = machine.cga.pixel(c.x, c.y);
            else {
                // In a text mode there is no pixel to compare, which counts as a failed expect and
                // not as a script error.
                messages << "tellura-script: line " << c.lineNumber << ": the screen is in a text mode\n";
                return stop(ExpectFailed);
            }
            if (value != c.value) {
                messages << "tellura-script: line " << c.lineNumber << ": pixel " << c.x << "," << c.y << " is "
                         << value << ", expected " << c.value << "\n";
                return stop(ExpectFailed);
            }
            break;
        }
        }
    }
    return stop(Finished);
}

}  // namespace tellura::script
