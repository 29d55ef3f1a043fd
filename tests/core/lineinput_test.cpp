/*
 * Checks keyboard line entry from the splitting of a finished line up to the prompt that repeats
 * until the fields are right. splitFields is tested alone on plain strings; the other tests feed
 * keys to a headless PC and compare the returned value with the text and cursor left on the
 * screen. Keys are mostly queued before the call; where the waiting itself matters, the onStarved
 * handler supplies them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/lineinput.h"
#include "core/stop.h"
#include "platform/emu/machine.h"
#include "platform/headless/headless_pc.h"
#include "tests/support/text_rows.h"

namespace tellura {
namespace {

using Kinds = std::vector<FieldKind>;
constexpr FieldKind N = FieldKind::Number;
constexpr FieldKind T = FieldKind::Text;

TEST(SplitFields, CountsAndNumbers) {
    // A blank line is accepted for any of the field lists tried here, giving zeros and empty
    // texts; otherwise the number of fields must match. Blanks around a text are dropped, but a
    // number field keeps them in its text. An empty number field counts as 0, and D works as an
    // exponent letter: 2d-1 is 0.2. Overflow (1e999), hexadecimal, INF and NAN are refused.
    const struct {
        const char* line;
        Kinds kinds;
        bool accepted;
        std::vector<double> numbers;   // per field (text fields: 0)
        std::vector<std::string> texts;
    } cases[] = {
        {"5", {N}, true, {5}, {"5"}},
        {" 5 , -2.5 ", {N, N}, true, {5, -2.5}, {" 5 ", " -2.5 "}},
        {"", {N, T, N}, true, {0, 0, 0}, {"", "", ""}},
        {"    ", {N, T}, true, {0, 0}, {"", ""}},
        {"  CAIRO  ", {T}, true, {0}, {"CAIRO"}},
        {"41,30", {N, N}, true, {41, 30}, {"41", "30"}},
        {"+.5,1E3,2d-1", {N, N, N}, true, {0.5, 1000, 0.2}, {"+.5", "1E3", "2d-1"}},
        {"5,", {N, N}, true, {5, 0}, {"5", ""}},
        {"NEW YORK, 5", {T, N}, true, {0, 5}, {"NEW YORK", " 5"}},
        {"1,2", {N}, false, {}, {}},
        {"1", {N, N}, false, {}, {}},
        {"CAIRO, EGYPT", {T}, false, {}, {}},
        {"abc", {N}, false, {}, {}},
        {"12 34", {N}, false, {}, {}},
        {"1e999", {N}, false, {}, {}},
        {"-", {N}, false, {}, {}},
        {"1.2.3", {N}, false, {}, {}},
        {"0x10", {N}, false, {}, {}},
        {"INF", {N}, false, {}, {}},
        {"nan", {N}, false, {}, {}},
    };
    for (const auto& c : cases) {
        // The old entry serves twice: a refused line must leave it in place, and an accepted one
        // must replace it rather than add to it.
        std::vector<LineField> out = {LineField{99, "unchanged"}};
        const bool accepted = splitFields(c.line, c.kinds, out);
        ASSERT_EQ(accepted, c.accepted) << '"' << c.line << '"';
        if (!accepted) {
            ASSERT_EQ(out.size(), 1u);
            EXPECT_EQ(out[0].text, "unchanged") << c.line;
            continue;
        }
        ASSERT_EQ(out.size(), c.kinds.size()) << c.line;
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_DOUBLE_EQ(out[i].number, c.numbers[i]) << c.line << " field " << i;
            EXPECT_EQ(out[i].text, c.texts[i]) << c.line << " field " << i;
        }
    }
}

class LineInput : public ::testing::Test {
protected:
    void SetUp() override {
        hp.setClock(1994, 6, 21, 12, 0, 0);
        console().setMode(DisplayMode::Text25);
    }
    TextConsole& console() { return hp.pc().console; }
    std::string row(int r) { return testing::shownRow(hp, r); }
    HeadlessPc hp;
};

TEST_F(LineInput, EchoAndEditing) {
    const struct {
        const char* what;
        std::string keys;
        const char* line;
    } cases[] = {
        {"plain", "41,30\r", "41,30"},
        {"backspace takes back the last character", "AB\bC\r", "AC"},
        {"backspace never reaches into the prompt", "\b\bX\r", "X"},
        {"other control keys do nothing", "A\x1b\tB\r", "AB"},
        {"empty line", "\r", ""},
    };
    for (const auto& c : cases) {
        // Clearing puts the prompt back on row 1, where each case looks for it.
        console().clear();
        hp.typeText(c.keys);
        EXPECT_EQ(inputLine(console(), "ENTER LAT, LON: "), c.line) << c.what;
        // The prompt has 16 characters, so 17 takes in one cell beyond the line. That cell must be
        // blank, which shows that a character taken back was also wiped from the screen.
        EXPECT_EQ(hp.textRow(1).substr(0, 17 + std::strlen(c.line)),
                  std::string("ENTER LAT, LON: ") + c.line + " ")
            << c.what;
        // The line was ended.
        EXPECT_EQ(console().cursorRow(), 2) << c.what;
        EXPECT_EQ(console().cursorColumn(), 1) << c.what;
    }
}

// Left and Home arrive between the two letters. If they moved the cursor or entered anything, the
// result would not be AB.
TEST_F(LineInput, ExtendedKeysDoNotEdit) {
    hp.typeText("A");
    hp.pressExtended(scan::Left);
    hp.pressExtended(scan::Home);
    hp.typeText("B\r");
    EXPECT_EQ(inputLine(console(), ">"), "AB");
    EXPECT_EQ(row(1), ">AB");
}

TEST_F(LineInput, LineStopsAt255Characters) {
    // A 10,000-key burst keeps the first 255; the rest beep, and the line
    // can still be edited and ended.
    hp.typeText(std::string(10000, 'A') + "\bB\r");
    const int beepsBefore = hp.beeps();
    const std::string line = inputLine(console(), "NOTE:");
    // The backspace takes the 255 kept characters to 254, which makes room for the B.
    EXPECT_EQ(line, std::string(254, 'A') + "B");
    // One beep for each refused A, 9745 in all; the backspace and the B add none.
    EXPECT_EQ(hp.beeps() - beepsBefore, 10000 - 255);
    // 5 + 255 characters: rows 1 to 4, the last ending at column 20.
    EXPECT_EQ(row(1), "NOTE:" + std::string(75, 'A'));
    // 260 characters are three full rows of 80 and 20 more, the last of them the B.
    EXPECT_EQ(row(4), std::string(19, 'A') + "B");
    EXPECT_EQ(console().cursorRow(), 5);
}

TEST_F(LineInput, BackspaceAcrossTheWrap) {
    // The prompt and 75 characters fill row 1; the next goes to row 2.
    hp.typeText(std::string(75, 'x') + "yz\b\b\bQ\r");
    // The backspaces remove z, y and then the 75th x, which stands in column 80 of the row above.
    // Q takes its place, and row 2 stays empty.
    EXPECT_EQ(inputLine(console(), "WRAP:"), std::string(74, 'x') + "Q");
    EXPECT_EQ(row(1), "WRAP:" + std::string(74, 'x') + "Q");
    EXPECT_EQ(row(2), "");
}

TEST_F(LineInput, BackspaceAfterTheBottomRowScrolled) {
    // The prompt and 79 characters fill the bottom row, so y scrolls the line's first part up to
    // row 24. The third backspace has to follow it there rather than go by the row where the line
    // began.
    console().locate(25, 1);
    hp.typeText(std::string(79, 'x') + "yz\b\b\bQ\r");
    EXPECT_EQ(inputLine(console(), "P"), std::string(78, 'x') + "Q");
    // The second row of the line scrolled the screen by one row.
    EXPECT_EQ(row(24), "P" + std::string(78, 'x') + "Q");
    EXPECT_EQ(row(25), "");
}

TEST_F(LineInput, CaretShowsOnlyWhileTyping) {
    emu::EmuConsole& emuConsole = hp.machine().console;
    bool caretWhileWaiting = false;
    hp.setIdleAllowance(0.1);
    // The key is typed only once the input is waiting, so the caret is sampled in the middle of
    // the wait.
    hp.onStarved = [&] {
        caretWhileWaiting = emuConsole.caretVisible();
        hp.typeText("7\r");
    };
    EXPECT_EQ(inputLine(console(), "ZONE: "), "7");
    EXPECT_TRUE(caretWhileWaiting);
    EXPECT_FALSE(emuConsole.caretVisible());

    // Closing the window while a line is typed hides the caret as well.
    hp.onStarved = nullptr;
    hp.closeWindow();
    // The caret has to be hidden on the way out through the exception too, not just after a
    // finished line.
    EXPECT_THROW(inputLine(console(), "ZONE: "), WindowClosed);
    EXPECT_FALSE(emuConsole.caretVisible());
}

TEST_F(LineInput, FieldsRefusedUntilRight) {
    // The first line has one field too many, the second is not a number, and the third is accepted
    // with its blanks.
    hp.typeText("1,2\rNORTH\r 5 \r");
    std::vector<LineField> fields = inputFields(console(), "ZONE: ", {N});
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].number, 5);
    // Each refusal prints its message on a row of its own and then the prompt again. The two
    // blanks before the 5 are the prompt's and the typed one.
    const char* expected[] = {"ZONE: 1,2", "?Redo from start", "ZONE: NORTH", "?Redo from start",
                              "ZONE:  5", ""};
    for (int r = 0; r < 6; ++r) EXPECT_EQ(row(r + 1), expected[r]) << "row " << r + 1;
}

TEST_F(LineInput, EmptyLineGivesZerosAndEmptyTexts) {
    // An empty line satisfies all three fields at once, so no redo message or second prompt
    // follows.
    hp.typeText("\r");
    std::vector<LineField> fields = inputFields(console(), "LAT, LON, NOTE? ", {N, N, T});
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].number, 0);
    EXPECT_EQ(fields[1].number, 0);
    EXPECT_EQ(fields[2].text, "");
}

TEST_F(LineInput, WaitKeyReturnsTheNextKey) {
    hp.setIdleAllowance(0.2);
    int starved = 0;
    hp.onStarved = [&] {
        ++starved;
        hp.pressExtended(scan::PgDn);
    };
    // An extended key comes back as two characters, a zero byte and the scan code.
    EXPECT_EQ(waitKey(console()), std::string("\0", 1) + char(scan::PgDn));
    EXPECT_EQ(starved, 1);   // it waited for the key rather than returning empty
}

}  // namespace
}  // namespace tellura
