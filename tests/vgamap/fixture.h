// A headless PC in a fresh working directory seeded with the installation
// files, for the map's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/pc.h"
#include "platform/headless/headless_pc.h"
#include "tests/support/scratch_dir.h"

namespace tellura::vgamaptest {

class MapTest : public ::testing::Test {
protected:
    MapTest() {
        dir_.copyInstallation();
        headless.setClock(1994, 6, 21, 12, 0, 0);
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
        testing::writeFile(name, content);
    }
    static std::string readFile(const std::string& name) { return testing::readFile(name); }

    HeadlessPc headless;
    // After the PC: entered once it stands, left before it goes.
    testing::ScratchDir dir_{testing::ScratchDir::Enter};
};

}  // namespace tellura::vgamaptest
