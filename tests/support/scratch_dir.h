// A fresh directory of its own for one test, so that tests of several
// builds running at once never share files: made under the system's
// temporary directory with a unique name, removed with everything in it at
// the end. Entered, it is the current directory while it lives (the
// programs read and write their files there).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>

namespace tellura::testing {

class ScratchDir {
public:
    enum Use { Aside, Enter };

    explicit ScratchDir(Use use = Aside) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tellura-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory: " + pattern);
        path_ = pattern;
        if (use == Enter) {
            previous_ = std::filesystem::current_path();
            std::filesystem::current_path(path_);
        }
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
        // A test may have taken the write permission away.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    // The installation's data files, as a user's working directory has them.
    void copyInstallation() const {
        for (const auto& entry : std::filesystem::directory_iterator(TELLURA_DATA_DIR))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), path_ / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
    }

    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;
    // The names in the directory, sorted, each followed by a blank.
    std::string listing() const {
        std::vector<std::string> all;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            all.push_back(entry.path().filename().string());
        std::sort(all.begin(), all.end());
        std::string names;
        for (const auto& name : all) names += name + " ";
        return names;
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// Whole files; relative names are in the current directory.
inline void writeFile(const std::filesystem::path& name, const std::string& content) {
    std::ofstream out(name, std::ios::binary);
    out << content;
}
inline std::string readFile(const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void ScratchDir::write(const std::string& name, const std::string& content) const {
    writeFile(path_ / name, content);
}
inline std::string ScratchDir::read(const std::string& name) const { return readFile(path_ / name); }

// A test fixture whose every test runs in a fresh entered ScratchDir.
class WorkDir : public ::testing::Test {
protected:
    void SetUp() override { scratch_ = std::make_unique<ScratchDir>(ScratchDir::Enter); }
    void TearDown() override { scratch_.reset(); }

    const std::filesystem::path& dir() const { return scratch_->path(); }
    void copyInstallation() const { scratch_->copyInstallation(); }
    std::string listing() const { return scratch_->listing(); }
    static void writeFile(const std::string& name, const std::string& content) {
        testing::writeFile(name, content);
    }
    static std::string readFile(const std::string& name) { return testing::readFile(name); }

private:
    std::unique_ptr<ScratchDir> scratch_;
};

}  // namespace tellura::testing
