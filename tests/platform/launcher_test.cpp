// The launcher's stop: the message on standard error always, and in the
// window on the screen too, until a key.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "apps/launcher/launcher.h"
#include "core/stop.h"
#include "platform/headless/headless_pc.h"
#include "tests/support/scratch_dir.h"

namespace tellura::testing {
namespace {

// Starts a program in an empty directory under both notices. The exit status is 1 either way; only
// the notice decides whether the message also appears in the window and waits for a key.
TEST(LauncherStop, MissingSettingsFileIsShownOnScreenOnlyWhenAsked) {
    for (const StopNotice notice : {StopNotice::StandardErrorOnly, StopNotice::OnScreenToo}) {
        ScratchDir directory(ScratchDir::Enter);   // no installation files at all
        HeadlessPc headless;
        bool askedForKey = false;
        // The handler runs only when a program polls for a key and none comes, so it shows whether
        // the stop waited, and its blank ends that wait.
        headless.onStarved = [&] {
            askedForKey = true;
            headless.typeText(" ");
        };
        EXPECT_EQ(launch(headless.pc(), Program::TLC35, notice), 1);
        const bool onScreen = notice == StopNotice::OnScreenToo;
        EXPECT_EQ(askedForKey, onScreen);
        // Searching backwards from position 0 can match only there, so this asks whether the row
        // starts with the text. Comparing with onScreen also checks that the heading is absent
        // when it wasn't asked for.
        EXPECT_EQ(headless.textRow(2).rfind("TELLURA has stopped:", 0) == 0, onScreen) << headless.textRow(2);
        if (onScreen) {
            EXPECT_NE(headless.textRow(4).find("TLC35.DAT"), std::string::npos) << headless.textRow(4);
        }
    }
}

TEST(LauncherStop, MessagesBreakAtBlanks) {
    // "copy it from" has exactly 12 characters and still fits a width of 12, while "the
    // installation" has 16 and must break. The blanks at a break disappear, even two in a row, and
    // an empty text gives no lines, not one empty line.
    const struct {
        const char* text;
        std::size_t width;
        std::vector<std::string> lines;
    } cases[] = {
        {"copy it from the installation", 12, {"copy it from", "the", "installation"}},
        {"short", 76, {"short"}},
        {"a  b", 1, {"a", "b"}},
        {"abcdefgh ij", 4, {"abcd", "efgh", "ij"}},   // a word longer than the line is cut
        {"", 10, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(wrapAtBlanks(c.text, c.width), c.lines) << c.text;

    // A real stop message in the window: no word is broken.
    ScratchDir directory(ScratchDir::Enter);
    HeadlessPc headless;
    headless.onStarved = [&] { headless.typeText(" "); };
    ASSERT_EQ(launch(headless.pc(), Program::TLV35, StopNotice::OnScreenToo), 1);
    std::string shown;
    // The message starts on row 4 and ends before the first blank row. Its lines are joined again
    // with single blanks, which gives back the original text only if every break fell on a blank.
    for (int row = 4; row < 12; ++row) {
        const std::string text = headless.textRow(row);
        const auto end = text.find_last_not_of(' ');
        if (end == std::string::npos) break;
        // The position counts from zero, so a line may reach column 79 at most, leaving the last
        // column free; the next check wants a margin of two blanks on the left.
        EXPECT_LE(end, 78u) << text;
        ASSERT_EQ(text.rfind("  ", 0), 0u) << text;
        if (!shown.empty()) shown += ' ';
        // Copies positions 2 to end, which are end - 1 characters: with end = 10 that is 9, from 2
        // to 10.
        shown.append(text, 2, end - 1);
    }
    EXPECT_EQ(shown,
              "TLV35.DAT: the file is missing. Copy the installation's file into the working directory "
              "the program is started from, then start the program again.");
}

// Whatever else escapes a program is a clear stop, not an abort.
TEST(LauncherStop, AnyOtherExceptionStopsWithAMessage) {
    for (const StopNotice notice : {StopNotice::StandardErrorOnly, StopNotice::OnScreenToo}) {
        ScratchDir directory(ScratchDir::Enter);
        directory.copyInstallation();
        HeadlessPc headless;
        int starved = 0;
        headless.onStarved = [&] {
            // The first starving comes while the program itself waits for input, so the exception
            // passes up through its running code. A later one can only be the stop message waiting
            // for its key, which the blank answers.
            if (++starved == 1) throw std::bad_alloc();
            headless.typeText(" ");
        };
        EXPECT_EQ(launch(headless.pc(), Program::TLC35, notice), 1);
        if (notice == StopNotice::OnScreenToo) {
            EXPECT_EQ(headless.textRow(2).rfind("TELLURA has stopped:", 0), 0u) << headless.textRow(2);
            EXPECT_NE(headless.textRow(4).find("cannot recover from (memory ran out)"), std::string::npos)
                << headless.textRow(4);
        }
    }
}

// Closing the window while a companion shows quits TLV35: its next start
// opens the live map and its temporary plane files are gone.
TEST(LauncherStop, ClosingTheWindowInACompanionQuits) {
    // The keys bring up the companion from the live map: Escape and H for LEAFVIEW, E for
    // TINTCARD. "H" is no hex digit, so the escape ends before it.
    const struct {
        const char* keys;   // on the live map
        Program companion;
    } cases[] = {{"\x1bH", Program::LEAFVIEW}, {"E", Program::TINTCARD}};
    for (const auto& c : cases) {
        ScratchDir directory(ScratchDir::Enter);
        directory.copyInstallation();
        HeadlessPc headless;
        headless.setClock(2024, 6, 21, 12, 0, 0);
        headless.setIdleAllowance(2);
        int starved = 0;
        std::string savedDuringHandOver;
        headless.onStarved = [&] {
            // The first starving is the live map waiting, and the second is the companion.
            // Throwing at the second closes the window while the companion has control.
            if (++starved == 1) {
                headless.typeText(c.keys);
                return;
            }
            // The settings have to be read before the throw, because the way out writes them
            // again: "MAIN" during LEAFVIEW's hand-over must have become "NONE" by the end.
            savedDuringHandOver = directory.read("TLV35.DAT");
            throw WindowClosed();
        };
        // A closed window is a normal end with status 0, unlike the stops above, which return 1.
        EXPECT_EQ(launch(headless.pc(), Program::TLV35), 0);
        // A third starving would mean that TLV35 had gone on after its companion was closed.
        EXPECT_EQ(starved, 2) << programName(c.companion);
        if (c.companion == Program::LEAFVIEW) {
            EXPECT_NE(savedDuringHandOver.find("\"MAIN\""), std::string::npos) << savedDuringHandOver;
        }
        EXPECT_NE(directory.read("TLV35.DAT").find("\"NONE\""), std::string::npos) << directory.read("TLV35.DAT");
        EXPECT_EQ(directory.listing().find("TEMPMAP"), std::string::npos) << directory.listing();
        EXPECT_EQ(directory.listing().find("VVTERM"), std::string::npos) << directory.listing();
    }
}

TEST(LauncherStop, ClosingACompanionStartedOnItsOwnNeedsNoSettings) {
    ScratchDir directory(ScratchDir::Enter);
    // Ten pages of 18 records of 80 blanks, 14400 bytes: the one file that LEAFVIEW needs to run.
    directory.write("HELPV35.DAT", std::string(80 * 18 * 10, ' '));
    HeadlessPc headless;
    // No handler is set, so after one idle second the poll throws WindowClosed, which stands for
    // the user closing the window.
    headless.setIdleAllowance(1);
    EXPECT_EQ(launch(headless.pc(), Program::LEAFVIEW, StopNotice::OnScreenToo), 0);
    // The help file must still be alone in the directory: closing a companion that TLV35 didn't
    // start may neither ask for a settings file nor create one.
    EXPECT_EQ(directory.listing(), "HELPV35.DAT ");
}

}  // namespace
}  // namespace tellura::testing
