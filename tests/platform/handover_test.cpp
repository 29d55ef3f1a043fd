// Hand-over between programs keeps the machine: TINTCARD draws in the mode
// and palette that TLV35 left.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "apps/launcher/launcher.h"
#include "core/stop.h"
#include "platform/emu/machine.h"
#include "platform/headless/headless_pc.h"
#include "tests/support/scratch_dir.h"

namespace tellura {
namespace {

namespace fs = std::filesystem;

TEST(HandOver, TintcardSeesTheModeAndPaletteTlv35Left) {
    const testing::ScratchDir scratch(testing::ScratchDir::Enter);
    scratch.copyInstallation();
    if (!fs::exists("TLV35.DAT") || !fs::exists("MAP1.BLU")) GTEST_SKIP() << "installation data missing";

    HeadlessPc h;
    h.setClock(2024, 6, 21, 12, 0, 0);
    h.setIdleAllowance(2);
    std::array<std::uint32_t, 16> onMap{}, onChart{};
    int starvings = 0;
    DisplayMode chartMode = DisplayMode::Text25;
    std::string chartTitle;
    h.onStarved = [&] {
        ++starvings;
        if (starvings == 1) {   // the live map of elevation map 1
            for (int i = 0; i < 16; ++i) onMap[i] = h.pc().vga.palette(i);
            h.typeText("E");
            return;
        }
        if (starvings == 2) {   // the colour key chart waits for a key
            for (int i = 0; i < 16; ++i) onChart[i] = h.pc().vga.palette(i);
            chartMode = h.pc().console.mode();
            chartTitle = h.textRow(25);
        }
        throw WindowClosed();
    };
    launch(h.pc(), Program::TLV35);

    ASSERT_EQ(starvings, 2);
    EXPECT_NE(chartTitle.find("COLOR KEY CHART"), std::string::npos) << chartTitle;
    EXPECT_EQ(chartMode, DisplayMode::Vga640);
    EXPECT_EQ(onChart, onMap);
    EXPECT_NE(onMap[9], onMap[1]) << "the map's palette was never set";
}

}  // namespace
}  // namespace tellura
