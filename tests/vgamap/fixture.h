// A headless PC in a fresh working directory seeded with the installation
// files, for the map's tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "core/pc.h"
#include "platform/headless/headless_pc.h"

namespace tellura::vgamaptest {

class MapTest : public ::testing::Test {
protected:
    MapTest() {
        previous_ = std::filesystem::current_path();
        char pattern[] = "/tmp/tellura-vgamap-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary directory");
        dir_ = pattern;
        for (const auto& entry : std::filesystem::directory_iterator(TELLURA_DATA_DIR))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), dir_ / entry.path().filename());
        std::filesystem::current_path(dir_);
        headless.setClock(1994, 6, 21, 12, 0, 0);
    }
    ~MapTest() override {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    Pc& pc() { return headless.pc(); }
    VgaScreen& vga() { return headless.pc().vga; }

    // The characters of a text row from column `first`, `count` of them.
    std::string cells(int row, int first, int count) {
        std::string text;
        for (int c = first; c < first + count; ++c) text += char(pc().console.charAt(row, c));
        return text;
    }

    static void writeFile(const std::string& name, const std::string& content) {
        std::ofstream out(name, std::ios::binary);
        out << content;
    }
    static std::string readFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    HeadlessPc headless;
    std::filesystem::path dir_;

private:
    std::filesystem::path previous_;
};

}  // namespace tellura::vgamaptest
