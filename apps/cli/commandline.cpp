/*
 * Turns a program's arguments into a CommandLine and writes its help and version texts.
 * parseCommandLine goes through the arguments once, checking each option and its value as it
 * comes, and then checks which options may stand together, so their order does not matter. The
 * first fault ends it with false and a message in error. Which options exist depends on the
 * program: takesSnapshot and ownFiles decide this for the parser and for usageText alike, so the
 * help and the accepted options agree.
 */
#include "apps/cli/commandline.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#include "apps/launcher/launcher.h"
#include "core/credits.h"
#include "core/printable.h"
#include "tellura_version.h"

namespace tellura::cli {

namespace {

// A value as quoted in a message: long ones are cut, so that a mistaken
// paste does not fill the terminal, and control bytes shown as escapes.
std::string shown(const std::string& value) {
    constexpr std::size_t Longest = 40;
    const std::string cut = printableText(value, Longest);
    std::string quoted = "'" + cut + "'";
    // The escapes change the length, so whether anything was cut is found by comparing with the
    // uncut printable text. The count given is that of the raw value.
    if (cut != printableText(value, value.size())) quoted += " (" + std::to_string(value.size()) + " bytes)";
    return quoted;
}

// An empty text is not a number. The --scale check relies on this test before it calls std::stoi,
// which throws on a text without digits.
bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A path no system call would take is refused here, with a message that
// says why, instead of a failure later on.
bool pathFits(const std::string& option, const std::string& path, std::string& error) {
    // PATH_MAX counts the closing NUL, so the longest path allowed is one character shorter.
    if (path.size() >= PATH_MAX) {
        error = option + ": " + shown(path) + " is longer than a path may be (" + std::to_string(PATH_MAX - 1) +
                " characters)";
        return false;
    }
    // A std::string can hold a NUL, but a system call would stop there and use a different,
    // shorter path.
    if (path.find('\0') != std::string::npos) {
        error = option + ": a path cannot hold a NUL character";
        return false;
    }
    return true;
}

bool endsWithPng(const std::string& name) {
    // The dot must have a name before it: ".png" is refused here, and "pictures/.png" by the test
    // for a slash below. This length check also keeps the index size - 5 in range.
    if (name.size() <= 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".png" && name[name.size() - 5] != '/';
}

}  // namespace

std::string commandName(Program program) {
    std::string name = programName(program);
    // Only A to Z are changed, so the result does not depend on the locale.
    for (char& c : name) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return name;
}

// Gates --snapshot, --at and --scale; the parser asks for --map by program instead, since only
// TLV35 has it.
bool takesSnapshot(Program program) { return program == Program::TLV35 || program == Program::TLC35; }

// The lists are static, so the references returned stay good until the program ends. Names are in
// capitals, which the parser relies on when it compares a --reset value. An empty list means that
// the program has no --reset option.
const std::vector<std::string>& ownFiles(Program program) {
    static const std::vector<std::string> tlv35 = {
        "TLV35.DAT", "HLITEV35.DAT", "GAZ35.DAT",    "MAP1.BLU",    "MAP1.GRN",     "MAP1.RED",
        "MAP1.INT",  "MAP2.BLU",     "MAP2.GRN",     "MAP2.RED",    "MAP2.INT",     "MAP3.BLU",
        "MAP3.GRN",  "MAP3.RED",     "MAP3.INT",     "V35TZDR.DAT", "V35TZDET.DAT", "MSLOOKUP.DAT"};
    static const std::vector<std::string> tlc35 = {"TLC35.DAT", "HLITEC35.DAT", "GAZ35.DAT", "MAPC35.DAT",
                                                   "HELPC35.DAT"};
    static const std::vector<std::string> leafview = {"HELPV35.DAT"};
    static const std::vector<std::string> none;
    switch (program) {
    case Program::TLV35: return tlv35;
    case Program::TLC35: return tlc35;
    case Program::LEAFVIEW: return leafview;
    default: return none;
    }
}

Program resetterOf(const std::string& file, Program running) {
    auto owns = [&](Program p) {
        const auto& files = ownFiles(p);
        return std::find(files.begin(), files.end(), file) != files.end();
    };
    // The running program is asked first because a file can belong to two: GAZ35.DAT is in the
    // lists of both TLV35 and TLC35. TLC35 therefore names itself, while TINTCARD, which owns
    // nothing, gets TLV35, the first in the loop.
    if (owns(running)) return running;
    for (Program p : {Program::TLV35, Program::TLC35, Program::LEAFVIEW})
        if (owns(p)) return p;
    // No program owns the file, so none can put it back.
    return Program::None;
}

// args must not hold the program's own name, which would be refused as an unexpected argument. out
// is set back to its defaults first and filled along the way, so after false it may be half filled
// and should not be used.
bool parseCommandLine(Program program, const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    out = CommandLine{};
    bool sawDir = false, sawData = false, sawSnapshot = false, sawAt = false, sawScale = false, sawMap = false,
         sawHelp = false, sawVersion = false, sawPrintDir = false, sawReset = false, sawScaleMode = false;
    std::string needsSnapshot;   // the first option that only goes with --snapshot
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i], value;
        bool inlineValue = false;
        if (option.rfind("--", 0) == 0) {
            // Splits at the first '=', so --dir=a=b gives the value "a=b". Only options with two
            // dashes are split; -h=x stays whole and ends as an unknown option.
            const std::size_t equals = option.find('=');
            if (equals != std::string::npos) {
                value = option.substr(equals + 1);
                option.resize(equals);
                inlineValue = true;
            }
        }
        // The value of an option: the rest after '=', else the next argument
        // unless that is an option itself.
        auto takeValue = [&](const char* what) {
            if (!inlineValue) {
                // A next argument with two dashes is taken for an option, so a directory called
                // --odd has to be written --dir=--odd. One with a single dash is accepted as a
                // value.
                if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                    error = option + " needs " + what;
                    return false;
                }
                // Moves the loop's own index on, so that the value is not read again as an
                // argument.
                value = args[++i];
            }
            // Reached by --dir= as well as by an empty argument after --dir.
            if (value.empty()) {
                error = option + " needs " + what + ", not an empty text";
                return false;
            }
            return true;
        };
        auto once = [&](bool& seen) {
            // A repeated option is an error even with the same value; the later one does not
            // replace the earlier.
            if (seen) {
                error = option + " is given twice";
                return false;
            }
            seen = true;
            return true;
        };
        // An option without a value given one with '='.
        auto flag = [&](bool& seen) {
            if (inlineValue) {
                error = option + " takes no value, not " + shown(value);
                return false;
            }
            return once(seen);
        };
        const bool snapshotOption = takesSnapshot(program);

        if (option == "--help" || option == "-h") {
            if (!flag(sawHelp)) return false;
        } else if (option == "--version") {
            if (!flag(sawVersion)) return false;
        } else if (option == "--print-dir") {
            if (!flag(sawPrintDir)) return false;
        } else if (option == "--dir") {
            // The checks run from left to right and stop at the first that fails, so error holds
            // that one's message and pathFits sees a value that is really there.
            if (!once(sawDir) || !takeValue("a directory") || !pathFits(option, value, error)) return false;
            out.dir = value;
        } else if (option == "--data") {
            if (!once(sawData) || !takeValue("a directory") || !pathFits(option, value, error)) return false;
            out.data = value;
        } else if (option == "--reset" && !ownFiles(program).empty()) {
            if (!once(sawReset) || !takeValue("the name of one of its files")) return false;
            std::string name = value;
            // The name may be typed in small letters: gaz35.dat is compared, and kept in
            // out.reset, as GAZ35.DAT.
            for (char& c : name) c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            const auto& files = ownFiles(program);
            if (std::find(files.begin(), files.end(), name) == files.end()) {
                std::string list;
                for (const std::string& f : files) list += (list.empty() ? "" : " ") + f;
                error = "--reset needs one of the program's own files (" + list + "), not " + shown(value);
                return false;
            }
            out.reset = name;
        } else if (option == "--scale-mode") {
            if (!once(sawScaleMode) || !takeValue("integer or fill")) return false;
            if (value != "integer" && value != "fill") {
                error = "--scale-mode needs integer or fill, not " + shown(value);
                return false;
            }
            out.fill = value == "fill";
        } else if (option == "--snapshot" && snapshotOption) {
            if (!once(sawSnapshot) || !takeValue("a file name ending in .png") || !pathFits(option, value, error))
                return false;
            if (!endsWithPng(value)) {
                error = "--snapshot needs a file name ending in .png, not " + shown(value);
                return false;
            }
            out.snapshot = value;
        } else if (option == "--at" && snapshotOption) {
            if (!once(sawAt) || !takeValue("a time YYYY-MM-DDTHH:MM:SS")) return false;
            Moment m;
            // Fills both the moment and out.atUniversal, which tells whether the text was in
            // universal time.
            if (readClockMoment(value, m, out.atUniversal) != MomentFault::None) {
                error = "--at needs a real date and time YYYY-MM-DDTHH:MM:SS (Z after it for universal time) "
                        "in the years 0000 to 3000, not " + shown(value);
                return false;
            }
            out.at = m;
            if (needsSnapshot.empty()) needsSnapshot = option;
        } else if (option == "--scale" && snapshotOption) {
            if (!once(sawScale) || !takeValue("a whole number 1 to 8")) return false;
            // The order matters: digits only and at most two of them, before std::stoi, so that it
            // can neither throw on letters nor overflow. "08" passes as 8, while "0" and "12" are
            // refused by the range.
            if (!allDigits(value) || value.size() > 2 || std::stoi(value) < 1 || std::stoi(value) > 8) {
                error = "--scale needs a whole number 1 to 8, not " + shown(value);
                return false;
            }
            out.scale = std::stoi(value);
            if (needsSnapshot.empty()) needsSnapshot = option;
        } else if (option == "--map" && program == Program::TLV35) {
            if (!once(sawMap) || !takeValue("1, 2 or 3")) return false;
            if (value != "1" && value != "2" && value != "3") {
                error = "--map needs 1, 2 or 3, not " + shown(value);
                return false;
            }
            // The value is one of three single digits by now, so '2' - '0' gives 2.
            out.map = value[0] - '0';
            if (needsSnapshot.empty()) needsSnapshot = option;
        } else if (option.size() > 1 && option[0] == '-') {
            // Options of another program end here too, such as --map given to TLC35, because their
            // branches above are skipped. A lone "-" is too short for this case and counts as an
            // unexpected argument.
            error = "unknown option " + shown(option);
            return false;
        } else {
            error = "unexpected argument " + shown(option) + " (the program takes options only)";
            return false;
        }
    }
    // Checked only after the loop, since --snapshot may come after the options that need it. The
    // message names the first of them given.
    if (!needsSnapshot.empty() && !sawSnapshot) {
        error = needsSnapshot + " goes with --snapshot FILE.png";
        return false;
    }
    // What the program is to do: at most one of these.
    const char* tasks[] = {sawSnapshot ? "--snapshot" : nullptr, sawPrintDir ? "--print-dir" : nullptr,
                           sawReset ? "--reset" : nullptr};
    const char* task = nullptr;
    for (const char* t : tasks) {
        if (!t) continue;
        // A second task found while one is already set is the conflict, and the message names
        // both. --help and --version are not in the list, so they may stand beside a task.
        if (task) {
            error = std::string(task) + " and " + t + " cannot go together";
            return false;
        }
        task = t;
    }
    if (sawScaleMode && task) {
        error = std::string("--scale-mode is for the window, not for ") + task;
        return false;
    }
    // Help wins over version, and both over a task, so --help --print-dir shows the help. Faults
    // found above still come first: --help with an unknown option is an error. With none of these
    // given, the action keeps its default.
    if (sawHelp) out.action = CommandLine::Help;
    else if (sawVersion) out.action = CommandLine::Version;
    else if (sawSnapshot) out.action = CommandLine::Snapshot;
    else if (sawPrintDir) out.action = CommandLine::PrintDir;
    else if (sawReset) out.action = CommandLine::Reset;
    return true;
}

std::string usageText(Program program) {
    const std::string name = commandName(program);
    // The same test as in the parser, so --reset is described just where it is accepted.
    const bool resets = !ownFiles(program).empty();
    std::string text;
    switch (program) {
    case Program::TLV35: text = name + " - TELLURA, the VGA edition: live world map and almanac\n"; break;
    case Program::TLC35: text = name + " - TELLURA, the CGA edition: live world map and almanac\n"; break;
    case Program::TINTCARD: text = name + " - TELLURA's elevation colour key (TLV35 starts it on key E)\n"; break;
    case Program::LEAFVIEW: text = name + " - TELLURA's help pager (TLV35 starts it on key H)\n"; break;
    case Program::None: break;
    }
    text += "\nusage: " + name + " [--dir DIR] [--data DIR] [--scale-mode integer|fill]\n";
    if (takesSnapshot(program)) {
        text += "       " + name + " [--dir DIR] --snapshot FILE.png [--at YYYY-MM-DDTHH:MM:SS[Z]] [--scale N]" +
                (program == Program::TLV35 ? " [--map 1|2|3]" : "") + "\n";
    }
    text += "       " + name + " [--dir DIR] --print-dir\n";
    if (resets) text += "       " + name + " [--dir DIR] --reset FILE\n";
    text += "       " + name + " --help | --version\n\n";
    text +=
        "  --dir DIR        work in DIR: the settings and data files are read and saved\n"
        "                   there. Without it the per-user directory is used,\n"
        "                   $XDG_DATA_HOME/tellura or ~/.local/share/tellura, made on\n"
        "                   first start and given each installed data file it lacks.\n"
        "  --data DIR       give the working directory each file of DIR it lacks, as\n"
        "                   the per-user directory is given the installed data\n"
        "                   (make run: --dir run --data data). A settings file made so\n"
        "                   starts from the computer's time zone and its place.\n"
        "  --scale-mode integer|fill\n"
        "                   the picture in the window and full screen at whole-number\n"
        "                   scales with even borders (integer, the default), or filling\n"
        "                   the screen (fill); Shift+F11 switches between them\n";
    if (takesSnapshot(program)) {
        text +=
            "  --snapshot FILE.png\n"
            "                   write the live map as a PNG picture and exit, without a\n"
            "                   window; nothing is saved\n"
            "  --at YYYY-MM-DDTHH:MM:SS[Z]\n"
            "                   the moment of the snapshot (default: now): what the clock\n"
            "                   reads in the settings' zone, or universal time with the Z;\n"
            "                   the settings' clock offset applies on top, as in the window\n"
            "  --scale N        each pixel N x N in the picture, 1 to 8 (default 1)\n";
        if (program == Program::TLV35)
            text += "  --map 1|2|3      elevation, natural or national map (default: the settings')\n";
    }
    text += "  --print-dir      print the working directory in use and exit\n";
    if (resets) {
        std::string files;
        std::size_t column = 19;
        for (const std::string& f : ownFiles(program)) {
            // Each name is written with a blank before it, and a line is broken before it would
            // pass 79 columns. For TLV35 the count starts at 19 and is exactly 79 after MAP1.RED,
            // so MAP1.INT opens the second line.
            if (column + f.size() + 1 > 79) {
                files += "\n                  ";
                // A new line starts with 18 blanks, and the blank before the name follows them,
                // which lines the names up with those above.
                column = 18;
            }
            files += " " + f;
            column += f.size() + 1;
        }
        text +=
            "  --reset FILE     put the installation's FILE back in the working directory,\n"
            "                   the old one kept as FILE.bak; FILE is one of\n"
            "                  " + files + "\n";
    }
    text +=
        "  --help           this text\n"
        "  --version        the version and the licences\n\n"
        "In the window F11 or Alt+Enter toggles full screen, Shift+F11 the scale mode,\n"
        "and F12 saves a picture of the screen as TELLURA-YYYYMMDD-HHMMSS.png in the\n"
        "pictures directory (XDG_PICTURES_DIR, else ~/Pictures, else the working\n"
        "directory; with --dir, DIR).\n\n"
        "Exit status: 0 a normal end, 1 the program stopped (a missing or damaged\n"
        "file, no working directory, no display, a picture that cannot be written),\n"
        "2 a usage error.\n";
    return text;
}

std::string versionText(Program program) { return versionText(commandName(program)); }

std::string versionText(const std::string& command) {
    // The version is joined to the texts beside it by the compiler, so TELLURA_VERSION has to be a
    // string literal. Taking the command as text lets a caller without a Program value use the
    // same wording.
    return command + " (TELLURA) " TELLURA_VERSION "\n" + licenceLine;
}

}  // namespace tellura::cli
