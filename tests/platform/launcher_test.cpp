// The launcher's stop: the message on standard error always, and in the
// window on the screen too, until a key.
#include <gtest/gtest.h>

#include "apps/launcher/launcher.h"
#include "platform/headless/headless_pc.h"
#include "tests/support/scratch_dir.h"

namespace tellura::testing {
namespace {

TEST(LauncherStop, MissingSettingsFileIsShownOnScreenOnlyWhenAsked) {
    for (const StopNotice notice : {StopNotice::StandardErrorOnly, StopNotice::OnScreenToo}) {
        ScratchDir directory(ScratchDir::Enter);   // no installation files at all
        HeadlessPc headless;
        bool askedForKey = false;
        headless.onStarved = [&] {
            askedForKey = true;
            headless.typeText(" ");
        };
        EXPECT_EQ(launch(headless.pc(), Program::TLC35, notice), 1);
        const bool onScreen = notice == StopNotice::OnScreenToo;
        EXPECT_EQ(askedForKey, onScreen);
        EXPECT_EQ(headless.textRow(2).rfind("TELLURA has stopped:", 0) == 0, onScreen) << headless.textRow(2);
        if (onScreen) {
            EXPECT_NE(headless.textRow(4).find("TLC35.DAT"), std::string::npos) << headless.textRow(4);
        }
    }
}

}  // namespace
}  // namespace tellura::testing
