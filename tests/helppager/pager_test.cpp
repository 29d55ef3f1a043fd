/*
 * Runs the help pager and LEAFVIEW on a headless PC with scripted keys and compares the text
 * screen they leave. A test writes a help file, queues steps and then calls runHelpPager or
 * runLeafview, which returns once a step's key ends it. A wait for a key takes one step from the
 * queue, so a step sees the screen made by the keys of the step before it and then presses the
 * next ones. An empty queue afterwards shows that the pager waited as often as planned, while one
 * wait too many closes the window instead of hanging the test.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "helppager/leafview.h"
#include "core/stop.h"
#include "helppager/pager.h"
#include "platform/headless/headless_pc.h"
#include "tests/support/locked_dir.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/text_rows.h"

namespace tellura {
namespace {

// n must not be negative: the cast would turn -1 into a huge size and the string could not be
// built.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Record r (from 1) of a help file: "PAGE p LINE l" padded to 80 bytes.
std::string record(int r) {
    std::string text = "PAGE " + std::to_string((r - 1) / 18 + 1) + " LINE " + std::to_string((r - 1) % 18 + 1);
    return text + blanks(80 - static_cast<int>(text.size()));
}

// The records follow each other without line ends, so record r starts at byte (r - 1) * 80; 180
// records make 14400 bytes, or ten pages.
std::string helpFile(int records) {
    std::string bytes;
    for (int r = 1; r <= records; ++r) bytes += record(r);
    return bytes;
}

// The footers keep their leading blanks, because the column of each text is part of what is
// checked; the tests take off trailing blanks with trimmed().
const char* const firstFooter[2] = {
    "   PG DN:                         END:                          ESC:",
    " Next page                     Last page                 Return to TELLURA"};
const char* const lastFooter[2] = {
    "    PG UP:                        HOME:                         ESC:",
    " Previous page                 First page                Return to TELLURA"};
const char* const middleFooter[2] = {
    "PG UP: Previous page           HOME: First page                    ESC:",
    "PG DN: Next page               END:  Last page              Return to TELLURA"};

class Pager : public testing::WorkDir {
protected:
    void SetUp() override {
        WorkDir::SetUp();
        hp.setClock(2024, 2, 1, 9, 0, 0);
        hp.setIdleAllowance(0.1);
        // Each time the pager waits for a key, the next step looks at the
        // screen and presses a key; with no steps left the window closes.
        hp.onStarved = [this] {
            if (steps.empty()) throw WindowClosed();
            // The step leaves the queue before it is called, so it runs from a local object that
            // no change to the queue can destroy.
            auto step = std::move(steps.front());
            steps.pop_front();
            step();
        };
    }
    std::string row(int r) { return testing::shownRow(hp, r); }
    static std::string trimmed(std::string text) { return testing::withoutTrailingBlanks(std::move(text)); }
    void key(char scanCode) { hp.pressExtended(scanCode); }
    // A string that begins with a NUL byte stands for an extended key, whose scan code is the
    // second byte; other strings are typed as they are. k must not be empty, since k[0] is then
    // NUL as well and there is no second byte.
    void press(const std::string& k) {
        if (k[0] == '\0') key(k[1]);
        else hp.typeText(k);
    }

    HeadlessPc hp;
    std::deque<std::function<void()>> steps;
};

TEST_F(Pager, FirstPageLayout) {
    writeFile("HELPV35.DAT", helpFile(180));
    steps.push_back([this] {
        TextConsole& console = hp.pc().console;
        EXPECT_EQ(console.mode(), DisplayMode::Text25);
        EXPECT_EQ(row(1), blanks(27) + "HELP - page  1 of 10");
        // Column 28 is the H of HELP, the first character after the 27 blanks.
        EXPECT_EQ(console.coloursAt(1, 28), std::make_pair(14, 0));
        // 18 records on rows 2-19, each filling its row, then a blank row.
        for (int r = 1; r <= 18; ++r) EXPECT_EQ(hp.textRow(r + 1), record(r)) << "row " << r + 1;
        EXPECT_EQ(console.coloursAt(2, 1), std::make_pair(11, 0));
        EXPECT_EQ(row(20), "");
        EXPECT_EQ(row(21), trimmed(firstFooter[0]));
        EXPECT_EQ(row(22), trimmed(firstFooter[1]));
        // Column 4 is the P of PG DN, after the footer's three leading blanks.
        EXPECT_EQ(console.coloursAt(21, 4), std::make_pair(14, 0));
        EXPECT_EQ(row(23), "");
        hp.typeText("\x1b");
    });
    runHelpPager(hp.pc(), "HELPV35.DAT");
    EXPECT_TRUE(steps.empty());
}

TEST_F(Pager, PagingKeys) {
    writeFile("HELPV35.DAT", helpFile(180));
    // The length is given because a plain "\0" literal would make an empty string and lose the
    // leading NUL that press() looks for.
    auto ext = [](char code) { return std::string("\0", 1) + code; };
    // The rows build on each other: each starts on the page where the one before it ended, so a
    // row moved or added changes what the later ones must expect.
    const struct {
        std::string press;
        int page;        // shown afterwards
        bool redrawn;    // a mark left on the screen is gone
    } cases[] = {
        {ext(scan::PgUp), 1, false},   // nothing before the first
        {ext(scan::Home), 1, true},    // same page, drawn again
        {ext(scan::PgDn), 2, true},
        {ext(scan::PgDn), 3, true},
        {ext(scan::End), 10, true},
        {ext(scan::PgDn), 10, false},  // nothing after the last
        {ext(scan::End), 10, true},
        {ext(scan::PgUp), 9, true},
        {"Q", 9, false},               // other keys ignored
        {ext(scan::Down), 9, false},
        {"\r", 9, false},
        {" ", 9, false},
        {ext(scan::Home), 1, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Each case takes two steps. This one marks row 20, which the pager leaves blank, and
        // presses the key; the next one, at the following wait, sees from the mark whether the
        // page was drawn again.
        steps.push_back([this, &cases, i] {
            hp.pc().console.locate(20, 1);
            hp.pc().console.write("MARK");
            press(cases[i].press);
        });
        steps.push_back([this, &cases, i] {
            const auto& c = cases[i];
            std::string page = std::to_string(c.page);
            // The page number is padded to two columns, so page 9 reads "page  9 of 10".
            if (c.page < 10) page.insert(0, 1, ' ');
            EXPECT_EQ(row(1), blanks(27) + "HELP - page " + page + " of 10") << "step " << i;
            // The top record of page p is 18 * (p - 1) + 1, so page 9 starts with record 145.
            EXPECT_EQ(hp.textRow(2), record(18 * (c.page - 1) + 1)) << "step " << i;
            EXPECT_EQ(row(20), c.redrawn ? "" : "MARK") << "step " << i;
            const char* const* footer = c.page == 1 ? firstFooter : c.page == 10 ? lastFooter : middleFooter;
            EXPECT_EQ(row(21), trimmed(footer[0])) << "step " << i;
            EXPECT_EQ(row(22), trimmed(footer[1])) << "step " << i;
            // The check leaves no key: the next step runs at the next wait.
        });
    }
    steps.push_back([this] { hp.typeText("\x1b"); });
    runHelpPager(hp.pc(), "HELPV35.DAT");
    EXPECT_TRUE(steps.empty());
}

TEST_F(Pager, HeaderFieldWidthOfEachEdition) {
    writeFile("HELPV35.DAT", helpFile(180));
    // 126 records are seven pages of 18. With a total of one digit the page number gets one
    // column, against two columns when there are ten pages.
    writeFile("HELPC35.DAT", helpFile(126));
    const struct {
        const char* file;
        const char* pageThree;
        const char* lastPage;
    } cases[] = {
        {"HELPV35.DAT", "HELP - page  3 of 10", "HELP - page 10 of 10"},
        {"HELPC35.DAT", "HELP - page 3 of 7", "HELP - page 7 of 7"},
    };
    for (const auto& c : cases) {
        steps.push_back([this] { key(scan::PgDn); });
        steps.push_back([this] { key(scan::PgDn); });
        steps.push_back([this, &c] {
            EXPECT_EQ(row(1), blanks(27) + c.pageThree) << c.file;
            key(scan::End);
        });
        steps.push_back([this, &c] {
            EXPECT_EQ(row(1), blanks(27) + c.lastPage) << c.file;
            EXPECT_EQ(row(21), trimmed(lastFooter[0])) << c.file;
            hp.typeText("\x1b");
        });
        runHelpPager(hp.pc(), c.file);
        EXPECT_TRUE(steps.empty()) << c.file;
    }
}

TEST_F(Pager, ShortFileShowsBlankRecords) {
    // Two pages and a half record: page 3 holds one cut record, then blanks.
    writeFile("HELPC35.DAT", helpFile(36) + "LAST WORDS");
    steps.push_back([this] { key(scan::End); });
    // Four times back from page 7 is page 3. The keys are queued together, so the next step sees
    // just the final page.
    steps.push_back([this] { key(scan::PgUp); key(scan::PgUp); key(scan::PgUp); key(scan::PgUp); });
    steps.push_back([this] {
        // The total stays 7 although the file ends on page 3, so it does not come from the file's
        // size.
        EXPECT_EQ(row(1), blanks(27) + "HELP - page 3 of 7");
        // Record 37 starts at byte 2880 and has only ten bytes; the other 70 columns must be
        // blank.
        EXPECT_EQ(hp.textRow(2), "LAST WORDS" + blanks(70));
        for (int r = 3; r <= 19; ++r) EXPECT_EQ(row(r), "") << "row " << r;
        EXPECT_EQ(row(21), trimmed(middleFooter[0]));
        hp.typeText("\x1b");
    });
    runHelpPager(hp.pc(), "HELPC35.DAT");
    EXPECT_TRUE(steps.empty());
}

TEST_F(Pager, MissingFileIsReportedAndLeft) {
    steps.push_back([this] {
        EXPECT_EQ(row(6), blanks(19) + "HELP FILE HELPC35.DAT NOT FOUND");
        EXPECT_EQ(row(8), blanks(19) + "Press any key to return");
        hp.typeText("x");
    });
    runHelpPager(hp.pc(), "HELPC35.DAT");
    EXPECT_TRUE(steps.empty());
}

TEST_F(Pager, UnreadableFileIsReportedAndLeft) {
    // /dev/zero never comes to an end, so a pager that read before looking at the kind of file
    // would hang here.
    const struct {
        const char* what;
        void (*make)();
        const char* why;
    } cases[] = {
        {"directory", [] { std::filesystem::create_directory("HELPC35.DAT"); },
         "(it is a directory, not a file)"},
        {"device", [] { std::filesystem::create_symlink("/dev/zero", "HELPC35.DAT"); },
         "(it is a device, not a file)"},
    };
    for (const auto& c : cases) {
        // This clears what the case before left. For the symbolic link it removes the link, not
        // the device behind it.
        std::filesystem::remove_all("HELPC35.DAT");
        c.make();
        steps.push_back([this, &c] {
            EXPECT_EQ(row(6), blanks(19) + "HELP FILE HELPC35.DAT CANNOT BE READ") << c.what;
            EXPECT_EQ(row(7), blanks(19) + c.why) << c.what;
            EXPECT_EQ(row(8), blanks(19) + "Press any key to return") << c.what;
            hp.typeText("x");
        });
        runHelpPager(hp.pc(), "HELPC35.DAT");
        EXPECT_TRUE(steps.empty()) << c.what;
    }
}

// A working directory the user may not search: the pager says it cannot
// read the file and returns, as for any unreadable one.
TEST_F(Pager, FileInADirectoryThatCannotBeSearchedIsReportedAndLeft) {
    // The result comes back as text and is compared outside the lambda; no value at all means the
    // check could not be run here.
    const std::optional<std::string> shown = testing::inUnsearchableDirectory([this] {
        std::string rows;
        steps.push_back([&] {
            rows = row(6) + "|" + row(7) + "|" + row(8);
            hp.typeText("x");
        });
        // An exception becomes part of the text, so that the comparison below shows what stopped
        // the pager.
        try {
            runHelpPager(hp.pc(), "HELPV35.DAT");
        } catch (const std::exception& e) {
            return std::string("stopped: ") + e.what();
        }
        return steps.empty() ? rows : "did not wait for a key";
    });
    if (!shown) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(*shown, blanks(19) + "HELP FILE HELPV35.DAT CANNOT BE READ|" + blanks(19) +
                          "(the file cannot be opened (Permission denied))|" + blanks(19) + "Press any key to return");
}

TEST_F(Pager, LeafviewReturnsToTellura) {
    writeFile("HELPV35.DAT", helpFile(180));
    steps.push_back([this] { key(scan::PgDn); });
    steps.push_back([this] { key(scan::PgDn); });
    steps.push_back([this] { hp.typeText("\x1b"); });
    EXPECT_EQ(runLeafview(hp.pc()), Program::TLV35);
    EXPECT_EQ(row(6), blanks(19) + "RETURNING TO TELLURA - PLEASE WAIT");
    EXPECT_EQ(hp.pc().console.coloursAt(6, 20), std::make_pair(14, 0));
    // These rows held the heading, the first record and the footer of the help page.
    for (int r : {1, 2, 21}) EXPECT_EQ(row(r), "") << "cleared row " << r;
}

TEST_F(Pager, LeafviewWithoutItsFileStillReturns) {
    // This Escape answers the notice that HELPV35.DAT was not found, where any key returns.
    steps.push_back([this] { hp.typeText("\x1b"); });
    EXPECT_EQ(runLeafview(hp.pc()), Program::TLV35);
    EXPECT_EQ(row(6), blanks(19) + "RETURNING TO TELLURA - PLEASE WAIT");
}

}  // namespace
}  // namespace tellura
