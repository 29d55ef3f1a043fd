// What the fuzz targets share: one working directory per process holding a
// copy of the installation, entered for the whole run, and ways to put a
// fuzzed file into it and the shipped files back after each input.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "apps/launcher/launcher.h"
#include "core/pc.h"
#include "core/stop.h"
#include "platform/headless/headless_pc.h"
#include "tests/support/ended_processes.h"

namespace tellura::fuzz {

inline std::string readFile(const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& name, std::string_view content) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(content.data(), std::streamsize(content.size()));
}

// The shipped files, kept in memory so that each input starts from them.
class Installation {
public:
    static Installation& get() {
        static Installation installation;
        return installation;
    }

    // While it lives, the directory is the current one and holds every
    // shipped file as shipped, `name` (if given) holding `content`, and
    // nothing else (files a save left behind are removed). libFuzzer reads
    // its corpus and writes its findings relative to its own directory, so
    // the directory is entered only for the run of one input.
    class Entered {
    public:
        Entered(Installation& installation, const std::string& name, std::string_view content)
            : previous_(std::filesystem::current_path()) {
            std::filesystem::current_path(installation.path_);
            installation.refresh(name, content);
        }
        ~Entered() {
            std::error_code ignored;
            std::filesystem::current_path(previous_, ignored);
        }
        Entered(const Entered&) = delete;
        Entered& operator=(const Entered&) = delete;

    private:
        std::filesystem::path previous_;
    };

    [[nodiscard]] Entered enter(const std::string& name = "", std::string_view content = {}) {
        return Entered(*this, name, content);
    }

    const std::string& shipped(const std::string& name) const { return files_.at(name); }

private:
    void refresh(const std::string& name, std::string_view content) {
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            if (!files_.count(entry.path().filename().string())) std::filesystem::remove_all(entry.path());
        for (const auto& [file, text] : files_) {
            if (file == name) continue;
            // Only files a run may have written are rewritten.
            if (written(file) || !std::filesystem::exists(file)) writeFile(file, text);
        }
        if (!name.empty()) writeFile(name, content);
        lastFuzzed_ = name;
    }

    Installation() {
        // In fork mode libFuzzer's children are killed or crash, and their
        // exit handlers never run: each start removes the folders of those
        // that are gone (the process id is in the name).
        const std::filesystem::path temporary = std::filesystem::temp_directory_path();
        testing::removeFoldersOfEndedProcesses(temporary, "tellura-fuzz-");
        std::string pattern = (temporary / ("tellura-fuzz-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
        for (const auto& entry : std::filesystem::directory_iterator(TELLURA_DATA_DIR))
            if (entry.is_regular_file() && entry.path().filename() != "README")
                files_[entry.path().filename().string()] = readFile(entry.path());
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(get().path_, ignored);
        });
    }

    bool written(const std::string& file) const {
        return file == lastFuzzed_ || file.starts_with("TLV35") || file.starts_with("TLC35") ||
               file.starts_with("HLITE");
    }

    std::filesystem::path path_;
    std::map<std::string, std::string> files_;
    std::string lastFuzzed_;
};

// The input split at its first NUL byte: a file's text and what follows.
inline std::pair<std::string_view, std::string_view> splitAtNul(const std::uint8_t* data, std::size_t size) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = all.find('\0');
    if (nul == std::string_view::npos) return {all, {}};
    return {all.substr(0, nul), all.substr(nul + 1)};
}

// A headless PC at a fixed moment whose input ends a run: once the queued
// keys are used up and a second passes idle, the window closes.
struct Machine {
    Machine() {
        headless.setClock(1994, 6, 21, 12, 0, 0);
        headless.setIdleAllowance(1);
    }
    // Keys as text: each character one key; "\x01" followed by a scan code
    // is an extended key (PgDn and the like).
    void type(std::string_view keys) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == '\x01' && i + 1 < keys.size())
                headless.pressExtended(keys[++i]);
            else
                headless.typeText(std::string(1, keys[i]));
        }
    }
    Pc& pc() { return headless.pc(); }
    HeadlessPc headless;
};

inline std::string extended(char scanCode) { return std::string("\x01") + scanCode; }

// Runs a program (and those it hands over to) the way the window does.
inline void runProgram(Program program, std::string_view keys) {
    Machine machine;
    machine.type(keys);
    launch(machine.pc(), program);
}

// A fault the fuzzer is to report: a message and an abort.
[[noreturn]] inline void fault(const std::string& message) {
    std::fprintf(stderr, "fuzz target fault: %s\n", message.c_str());
    std::abort();
}

}  // namespace tellura::fuzz
