#include <gtest/gtest.h>

#include <string>

#include "core/stop.h"
#include "platform/emu/machine.h"
#include "platform/headless/headless_pc.h"

namespace tellura {
namespace {

std::string rowText(HeadlessPc& h, int row) {
    std::string s = h.textRow(row);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

TEST(Console, FullRowThenNewLineLeavesNoBlankRow) {
    HeadlessPc h;
    auto& con = h.pc().console;
    con.setMode(DisplayMode::Text25);
    con.writeLine(std::string(80, 'a'));
    con.writeLine("next");
    EXPECT_EQ(rowText(h, 1), std::string(80, 'a'));
    EXPECT_EQ(rowText(h, 2), "next");
    EXPECT_EQ(con.cursorRow(), 3);
}

}  // namespace
}  // namespace tellura
