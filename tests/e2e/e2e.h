// A program run the way a user meets it: the scripted runner as a command,
// on a fresh copy of the installation's files, at a fixed moment.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace tellura::e2e {

class Installation : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<testing::ScratchDir>();
        dir_ = scratch_->path();
        install();
    }
    void TearDown() override { scratch_.reset(); }

    // The installation's files alone, as shipped (again, for the next case).
    void install() const {
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) std::filesystem::remove_all(entry.path());
        for (const auto& entry : std::filesystem::directory_iterator(TELLURA_DATA_DIR))
            if (entry.is_regular_file() && entry.path().filename() != "README")
                std::filesystem::copy_file(entry.path(), dir_ / entry.path().filename());
    }

    // The runner's exit status: 0 ran to the end, 1 an expect failed,
    // 2 script error, 3 the program ended first. Its messages stay in
    // runner.txt beside the script for the failure report.
    int run(const std::string& program, const std::string& script, const std::string& clock = "1994-06-21T21:30:10",
            const std::string& options = "") {
        const std::filesystem::path scriptFile = dir_.parent_path() / (dir_.filename().string() + ".script");
        const std::filesystem::path messages = dir_.parent_path() / (dir_.filename().string() + ".txt");
        {
            std::ofstream out(scriptFile);
            out << script;
        }
        const std::string command = std::string("\"") + TELLURA_SCRIPT + "\" --dir " + dir_.string() + " --clock " +
                                    clock + " --timeout 120 " + options + " " + program + " " + scriptFile.string() +
                                    " > " + messages.string() + " 2>&1";
        const int status = std::system(command.c_str());
        runnerMessages_ = testing::readFile(messages);
        std::filesystem::remove(scriptFile);
        std::filesystem::remove(messages);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& runnerMessages() const { return runnerMessages_; }

    std::string file(const std::string& name) const { return testing::readFile(dir_ / name); }
    void write(const std::string& name, const std::string& content) const {
        testing::writeFile(dir_ / name, content);
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
    const std::filesystem::path& dir() const { return dir_; }

    // The comma-separated fields of the first line of a settings file.
    std::vector<std::string> fields(const std::string& name) const {
        std::string line = file(name);
        line = line.substr(0, line.find_first_of("\r\n"));
        std::vector<std::string> out;
        std::istringstream in(line);
        for (std::string f; std::getline(in, f, ',');) out.push_back(f);
        return out;
    }

private:
    std::unique_ptr<testing::ScratchDir> scratch_;
    std::filesystem::path dir_;
    std::string runnerMessages_;
};

// Settings fields of TLV35.DAT by position.
enum Field {
    Zone,
    Latitude,
    Longitude,
    LatDegrees,
    LatMinutes,
    LonDegrees,
    LonMinutes,
    Daylight,
    ClockOffset,
    Brightness,
    ZoneLines,
    Analemma,
    MouseReadout,
    MapNumber,
    Cities,
    ReturnTarget,
};

}  // namespace tellura::e2e
