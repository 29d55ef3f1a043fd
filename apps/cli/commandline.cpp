#include "apps/cli/commandline.h"

#include <climits>
#include <cstddef>

#include "apps/launcher/launcher.h"
#include "tellura_version.h"

namespace tellura::cli {

namespace {

// A value as quoted in a message: long ones are cut, so that a mistaken
// paste does not fill the terminal.
std::string shown(const std::string& value) {
    constexpr std::size_t Longest = 40;
    std::string quoted = "'";
    if (value.size() <= Longest) return quoted.append(value).append("'");
    return quoted.append(value, 0, Longest - 3).append("...' (").append(std::to_string(value.size())).append(" characters)");
}

bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A path no system call would take is refused here, with a message that
// says why, instead of a failure later on.
bool pathFits(const std::string& option, const std::string& path, std::string& error) {
    if (path.size() >= PATH_MAX) {
        error = option + ": " + shown(path) + " is longer than a path may be (" + std::to_string(PATH_MAX - 1) +
                " characters)";
        return false;
    }
    if (path.find('\0') != std::string::npos) {
        error = option + ": a path cannot hold a NUL character";
        return false;
    }
    return true;
}

bool endsWithPng(const std::string& name) {
    if (name.size() <= 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".png" && name[name.size() - 5] != '/';
}

}  // namespace

std::string commandName(Program program) {
    std::string name = programName(program);
    for (char& c : name) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return name;
}

bool takesSnapshot(Program program) { return program == Program::TLV35 || program == Program::TLC35; }

bool parseCommandLine(Program program, const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    out = CommandLine{};
    bool sawDir = false, sawData = false, sawSnapshot = false, sawAt = false, sawScale = false, sawMap = false;
    std::string needsSnapshot;   // the first option that only goes with --snapshot
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i], value;
        bool inlineValue = false;
        if (option.rfind("--", 0) == 0) {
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
                if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                    error = option + " needs " + what;
                    return false;
                }
                value = args[++i];
            }
            if (value.empty()) {
                error = option + " needs " + what + ", not an empty text";
                return false;
            }
            return true;
        };
        auto once = [&](bool& seen) {
            if (seen) {
                error = option + " is given twice";
                return false;
            }
            seen = true;
            return true;
        };
        const bool snapshotOption = takesSnapshot(program);

        if ((option == "--help" || option == "-h") && !inlineValue) {
            out.action = CommandLine::Help;
            return true;
        } else if (option == "--version" && !inlineValue) {
            out.action = CommandLine::Version;
            return true;
        } else if (option == "--dir") {
            if (!once(sawDir) || !takeValue("a directory") || !pathFits(option, value, error)) return false;
            out.dir = value;
        } else if (option == "--data") {
            if (!once(sawData) || !takeValue("a directory") || !pathFits(option, value, error)) return false;
            out.data = value;
        } else if (option == "--snapshot" && snapshotOption) {
            if (!once(sawSnapshot) || !takeValue("a file name ending in .png") || !pathFits(option, value, error))
                return false;
            if (!endsWithPng(value)) {
                error = "--snapshot needs a file name ending in .png, not " + shown(value);
                return false;
            }
            out.snapshot = value;
            out.action = CommandLine::Snapshot;
        } else if (option == "--at" && snapshotOption) {
            if (!once(sawAt) || !takeValue("a time YYYY-MM-DDTHH:MM:SS")) return false;
            Moment m;
            if (readClockMoment(value, m, out.atUniversal) != MomentFault::None) {
                error = "--at needs a real date and time YYYY-MM-DDTHH:MM:SS (Z after it for universal time) "
                        "in the years 0000 to 3000, not " + shown(value);
                return false;
            }
            out.at = m;
            if (needsSnapshot.empty()) needsSnapshot = option;
        } else if (option == "--scale" && snapshotOption) {
            if (!once(sawScale) || !takeValue("a whole number 1 to 8")) return false;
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
            out.map = value[0] - '0';
            if (needsSnapshot.empty()) needsSnapshot = option;
        } else if (option.size() > 1 && option[0] == '-') {
            error = "unknown option " + shown(option);
            return false;
        } else {
            error = "unexpected argument " + shown(option) + " (the program takes options only)";
            return false;
        }
    }
    if (!needsSnapshot.empty() && !sawSnapshot) {
        error = needsSnapshot + " goes with --snapshot FILE.png";
        return false;
    }
    return true;
}

std::string usageText(Program program) {
    const std::string name = commandName(program);
    std::string text;
    switch (program) {
    case Program::TLV35: text = name + " - TELLURA, the VGA edition: live world map and almanac\n"; break;
    case Program::TLC35: text = name + " - TELLURA, the CGA edition: live world map and almanac\n"; break;
    case Program::TINTCARD: text = name + " - TELLURA's elevation colour key (TLV35 starts it on key E)\n"; break;
    case Program::LEAFVIEW: text = name + " - TELLURA's help pager (TLV35 starts it on key H)\n"; break;
    case Program::None: break;
    }
    text += "\nusage: " + name + " [--dir DIR] [--data DIR]\n";
    if (takesSnapshot(program)) {
        text += "       " + name + " [--dir DIR] --snapshot FILE.png [--at YYYY-MM-DDTHH:MM:SS[Z]] [--scale N]" +
                (program == Program::TLV35 ? " [--map 1|2|3]" : "") + "\n";
    }
    text += "       " + name + " --help | --version\n\n";
    text +=
        "  --dir DIR        work in DIR: the settings and data files are read and saved\n"
        "                   there. Without it the per-user directory is used,\n"
        "                   $XDG_DATA_HOME/tellura or ~/.local/share/tellura, made on\n"
        "                   first start and given each installed data file it lacks.\n"
        "  --data DIR       give the working directory each file of DIR it lacks, as\n"
        "                   the per-user directory is given the installed data\n"
        "                   (make run: --dir run --data data). A settings file made so\n"
        "                   starts from the computer's time zone and its place.\n";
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
    text +=
        "  --help           this text\n"
        "  --version        the version\n\n"
        "In the window F11 or Alt+Enter toggles full screen, and F12 saves a picture\n"
        "of the screen as TELLURA-YYYYMMDD-HHMMSS.png in the working directory.\n\n"
        "Exit status: 0 a normal end, 1 the program stopped (a missing or damaged\n"
        "file, no working directory, no window, a picture that cannot be written),\n"
        "2 a usage error.\n";
    return text;
}

std::string versionText(Program program) { return commandName(program) + " (TELLURA) " TELLURA_VERSION "\n"; }

}  // namespace tellura::cli
