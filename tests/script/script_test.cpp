// The scripted runner: parsing, the turn-taking with a program, statuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/stop.h"
#include "tools/script/script.h"
#include "tests/support/scratch_dir.h"

namespace tellura {
namespace {

namespace fs = std::filesystem;

// Script text is parsed into commands, runner options and script files are checked, and whole
// scripts are run against a tiny program. That program, Echo, shows the keys, clock and mouse it
// receives at fixed places, so a script's own expect commands can tell what reached it. run()
// joins these parts: it parses the text, fixes the clock at noon by default, lets the runner drive
// Echo, and returns the status, the messages and whether the program was closed from outside. The
// results can be repeated because the runner and the program take turns and waits move the fixed
// clock.
std::vector<script::Command> parse(const std::string& text) {
    std::istringstream in(text);
    std::vector<script::Command> commands;
    std::string error;
    EXPECT_TRUE(script::parseScript(in, commands, error)) << error;
    return commands;
}

// The keys as inkey() will give them to the program.
std::vector<std::string> texts(const std::vector<Key>& keys) {
    // Extended keys give a NUL followed by the scan code, so the texts are kept as std::string,
    // whose length does not depend on a terminator.
    std::vector<std::string> out;
    for (const Key& k : keys) out.push_back(k.text());
    return out;
}

TEST(ScriptParse, CommandsAndTheirKeys) {
    const auto c = parse(
        "# a comment\n"
        "\n"
        "type a b\n"
        "line 12,3\n"
        "key ENTER esc x PGDN Home\n"
        "wait 1.5\n"
        "mouse 10 20 both\n"
        "expect 2 3 two  blanks \n"
        "expect-pixel 1 2 15\n"
        "screen png out.png\n"
        "key TAB del Ins F1 f10\n"
        "mouse 1 2 2\n");
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(texts(c[0].keys), (std::vector<std::string>{"a", " ", "b"}));
    // Unlike type, line adds Enter after its text.
    EXPECT_EQ(texts(c[1].keys), (std::vector<std::string>{"1", "2", ",", "3", "\r"}));
    // Key names are accepted in either case, and a single character stands for itself. The length
    // 2 is needed because a std::string built from the bare literal would end at the leading NUL.
    EXPECT_EQ(texts(c[2].keys), (std::vector<std::string>{"\r", "\x1b", "x", std::string("\0Q", 2), std::string("\0G", 2)}));
    EXPECT_DOUBLE_EQ(c[3].seconds, 1.5);
    EXPECT_EQ(c[4].buttons, 3);
    // Inner and trailing blanks belong to the expected text, so they must come through parsing
    // unchanged. For expect, x holds the row and y the column.
    EXPECT_EQ(c[5].text, "two  blanks ");
    EXPECT_EQ(c[5].x, 2);
    EXPECT_EQ(c[5].y, 3);
    EXPECT_EQ(c[6].value, 15);
    EXPECT_EQ(c[7].kind, script::Kind::ScreenPng);
    EXPECT_EQ(c[7].lineNumber, 10);
    EXPECT_EQ(texts(c[8].keys), (std::vector<std::string>{"\t", std::string("\0S", 2), std::string("\0R", 2),
                                                   std::string("\0;", 2), std::string("\0D", 2)}));
    EXPECT_EQ(c[9].buttons, 2) << "buttons as the driver's bits";
}

TEST(ScriptParse, ErrorsNameTheLine) {
    // Covers unknown names, missing or surplus arguments, and values out of range. 4294967296 is 2
    // to the power 32 and would become 0 if it were cut to 32 bits.
    const std::string bad[] = {
        "bogus", "key", "key NOPE", "wait", "wait -1", "wait soon", "mouse 1", "mouse 1 2 middle", "mouse 1 2 4",
        "screen", "screen text", "screen jpeg x", "expect 1 x T", "expect 1 2", "expect-pixel 1 2", "type",
        // Numbers too large for their fields, and a 10,000-character line.
        "wait 1e999", "mouse 99999999999999999999 5", "expect 1 99999999999 T", "expect-pixel 1 2 4294967296",
        std::string(10000, 'x'), "key " + std::string(10000, 'x'),
    };
    for (const std::string& line : bad) {
        std::istringstream in(std::string("type ok\n") + line + "\n");
        std::vector<script::Command> commands;
        std::string error;
        EXPECT_FALSE(script::parseScript(in, commands, error)) << line;
        EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
    }
}

TEST(ScriptParse, ClockOption) {
    // The date must exist, as 29 February does in 2024 but not in 2023. The T and the seconds are
    // required, and hour 24 is refused.
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"2024-02-29T23:59:59", true}, {"2023-02-29T12:00:00", false}, {"2024-13-01T00:00:00", false},
        {"2024-01-01 00:00:00", false}, {"2024-01-01T24:00:00", false}, {"2024-01-01T00:00", false},
    };
    for (const auto& c : cases) {
        script::Options o;
        EXPECT_EQ(script::parseClock(c.text, o), c.ok) << c.text;
    }
}

// A tiny program: echoes keys on row 1, shows the clock on row 25 and the
// mouse on row 24; "q" ends it, "g" turns to VGA graphics with a dot.
struct Echo {
    bool closed = false;   // ended by WindowClosed
    // The next free column on row 1. It is kept between keys, so "hi", which arrives as two keys,
    // is shown side by side.
    int column = 1;
    int operator()(Pc& pc) {
        auto& con = pc.console;
        con.setMode(DisplayMode::Text25);
        try {
            for (;;) {
                // The clock and mouse rows are written anew before each look at the keyboard, so
                // an expect after a wait or a mouse command finds current values.
                con.locate(25, 1);
                con.write(pc.clock.now().time);
                const MouseState m = pc.mouse.state();
                con.locate(24, 1);
                con.write("M " + std::to_string(m.x) + " " + std::to_string(m.y) + " " + std::to_string(m.buttons));
                const std::string k = con.inkey();
                // No key is waiting; going round again refreshes the clock and mouse rows.
                if (k.empty()) continue;
                if (k == "q") return 0;
                if (k == "g") {
                    con.setMode(DisplayMode::Vga640);
                    pc.vga.setPixel(10, 10, 12);
                    continue;
                }
                char shown[8];
                // An extended key is shown by its scan code in decimal: PgDn is NUL and 'Q', which
                // gives "<81>".
                if (k[0] == '\0') std::snprintf(shown, sizeof shown, "<%d>", int(k[1]));
                else std::snprintf(shown, sizeof shown, "%s", k.c_str());
                con.locate(1, column);
                con.setColour(14, 1);
                con.write(shown);
                // Taken from the cursor because a key can fill several columns, as "<81>" does, or
                // need two bytes for one column, as é does.
                column = con.cursorColumn();
                // Back to 7 on 0, so that the clock and mouse rows do not take on the colours of
                // the echoed keys.
                con.setColour(7, 0);
            }
        } catch (const WindowClosed&) {
            closed = true;
            return 0;
        }
    }
};

struct Outcome {
    int status;
    std::string messages;
    bool closed;
};

Outcome run(const std::string& text, bool clock = true) {
    script::Options o;
    if (clock) script::parseClock("2024-06-21T12:00:00", o);
    Echo echo;
    std::ostringstream messages;
    // std::ref makes the runner call this very object; with a copy, the closed flag read below
    // would never change.
    const int status = script::runScript(parse(text), o, std::ref(echo), messages);
    return Outcome{status, messages.str(), echo.closed};
}

TEST(RunnerLine, OptionsAndTheirValues) {
    // On success, said is the whole program name and the timeout must match exactly, 0 meaning
    // that none was given. On failure, said is a part of the message. The escape character in the
    // unknown option must come back as the visible text \x1B.
    const struct {
        std::vector<std::string> args;
        bool ok;
        const char* said;    // ok: the program, else part of the message
        double timeout;
    } cases[] = {
        {{"TLV35"}, true, "TLV35", 0},
        {{"--dir", "d", "--no-mouse", "--timeout", "2.5", "TLC35", "s.txt"}, true, "TLC35", 2.5},
        {{"--timeout", "86400", "LEAFVIEW"}, true, "LEAFVIEW", 86400},
        {{"--timeout", "1e-3", "LEAFVIEW"}, true, "LEAFVIEW", 0.001},
        // A timeout must be a number of seconds above 0, at most a day: NaN
        // would switch it off, infinities and huge values overflow the sleep.
        {{"--timeout", "nan", "TLV35"}, false, "--timeout needs a number of seconds", 0},
        {{"--timeout", "NAN(1)", "TLV35"}, false, "--timeout needs", 0},
        {{"--timeout", "inf", "TLV35"}, false, "--timeout needs", 0},
        {{"--timeout", "-inf", "TLV35"}, false, "--timeout needs", 0},
        {{"--timeout", "1e300", "TLV35"}, false, "--timeout needs", 0},
        {{"--timeout", "86400.5", "TLV35"}, false, "--timeout needs", 0},
        {{"--timeout", "0", "TLV35"}, false, "--timeout needs", 0},
        {{"--timeout", "-5", "TLV35"}, false, "--timeout needs", 0},
        {{"--timeout", "", "TLV35"}, false, "--timeout needs", 0},
        {{"--timeout", "5s", "TLV35"}, false, "--timeout needs", 0},
        {{"--timeout"}, false, "--timeout needs", 0},
        {{"--dir"}, false, "--dir needs a directory", 0},
        {{"--clock", "1994-02-30T00:00:00", "TLV35"}, false, "--clock needs", 0},
        {{"--frob\x1b[2J", "TLV35"}, false, "unknown option --frob\\x1B[2J", 0},
        {{}, false, "name one program", 0},
        {{"TLV35", "a", "b"}, false, "name one program", 0},
    };
    for (const auto& c : cases) {
        script::RunnerLine line;
        std::string error;
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        EXPECT_EQ(script::parseRunnerLine(c.args, line, error), c.ok) << shown << error;
        if (c.ok) {
            EXPECT_EQ(line.program, c.said) << shown;
            EXPECT_EQ(line.timeout, c.timeout) << shown;
        } else {
            EXPECT_NE(error.find(c.said), std::string::npos) << shown << error;
        }
    }
}

// The script is read with a bound, and only from something that reads.
TEST(RunnerLine, ScriptFilesThatCannotBeRead) {
    testing::ScratchDir dir;
    fs::create_directory(dir / "folder");
    // One byte over the limit, to check the bound itself.
    dir.write("big.txt", std::string(script::maxScriptBytes + 1, '#'));
    dir.write("fits.txt", "wait 1\n");
    // /dev/zero has no end, so reading it finishes only because the reader stops at the limit.
    const struct {
        std::string name;
        const char* said;   // nullptr: read
    } cases[] = {
        {dir / "fits.txt", nullptr},
        {dir / "folder", "it is a directory"},
        {"/dev/zero", "it is longer than 4194304 bytes"},
        {dir / "big.txt", "it is longer than 4194304 bytes"},
        {dir / "none.txt", "No such file or directory"},
    };
    for (const auto& c : cases) {
        std::string text, error;
        EXPECT_EQ(script::readScriptText(c.name, text, error), c.said == nullptr) << c.name;
        if (c.said)
            EXPECT_NE(error.find(c.said), std::string::npos) << c.name << ": " << error;
        else
            EXPECT_EQ(text, "wait 1\n");
    }
}

TEST(ScriptRun, FinishedScriptClosesTheProgram) {
    // The script ends while Echo is still waiting for keys, so the runner has to close it, and
    // Echo sees that as WindowClosed.
    const Outcome r = run("type hi\nexpect 1 1 hi\n");
    EXPECT_EQ(r.status, script::Finished) << r.messages;
    EXPECT_TRUE(r.closed);
}

TEST(ScriptRun, FailedExpectationStopsWithAMessage) {
    // The message must name the failing line and quote what the screen really showed, "hi".
    const Outcome r = run("type hi\nexpect 1 1 ho\ntype never\n");
    EXPECT_EQ(r.status, script::ExpectFailed);
    EXPECT_NE(r.messages.find("line 2"), std::string::npos) << r.messages;
    EXPECT_NE(r.messages.find("\"hi\""), std::string::npos) << r.messages;
    EXPECT_TRUE(r.closed);
}

TEST(ScriptRun, ProgramEndingEarlyNamesTheNextCommand) {
    // Echo returns by itself on q, so closed stays false, and the message quotes the command that
    // could no longer be carried out.
    const Outcome r = run("type q\nkey x\n");
    EXPECT_EQ(r.status, script::ProgramEnded);
    EXPECT_NE(r.messages.find("line 2: key x"), std::string::npos) << r.messages;
    EXPECT_FALSE(r.closed);
}

TEST(ScriptRun, ScreenChecksStillWorkAfterTheProgramEnded) {
    // The last screen remains readable after the program has returned, so a script may end with
    // checks on it.
    const Outcome r = run("type a\ntype q\nexpect 1 1 a\n");
    EXPECT_EQ(r.status, script::Finished) << r.messages;
}

TEST(ScriptRun, WaitAdvancesTheFixedClockOnly) {
    EXPECT_EQ(run("expect 25 1 12:00:00\n").status, script::Finished);
    EXPECT_EQ(run("key x\nkey y\nexpect 25 1 12:00:00\n").status, script::Finished) << "keys moved the clock";
    // Fractions add up although whole seconds are shown: 2.5 seconds after noon reads 12:00:02,
    // and another 0.5 makes it 12:00:03.
    const Outcome r = run("wait 2.5\nexpect 25 1 12:00:02\nwait 0.5\nexpect 25 1 12:00:03\n");
    EXPECT_EQ(r.status, script::Finished) << r.messages;
}

TEST(ScriptRun, NamedKeysArriveAsDosCodes) {
    EXPECT_EQ(run("key PGDN\nexpect 1 1 <81>\n").status, script::Finished);
    EXPECT_EQ(run("key HOME\nexpect 1 1 <71>\n").status, script::Finished);
}

TEST(ScriptRun, MouseIsSeenByTheProgram) {
    // A mouse command without a button releases those held before, so the second one reports 0.
    const Outcome r = run("mouse 30 40 left\nexpect 24 1 M 30 40 1\nmouse 31 41\nexpect 24 1 M 31 41 0\n");
    EXPECT_EQ(r.status, script::Finished) << r.messages;
}

TEST(ScriptRun, ScreenFilesAndPixels) {
    const testing::ScratchDir dir;
    const std::string text = dir / "s.txt", attrs = dir / "s.attr";
    const Outcome r = run("type \xC3\xA9\nscreen text " + text + "\nscreen attrs " + attrs +
                      "\nexpect 1 1 é\ntype g\nexpect-pixel 10 10 12\nexpect-pixel 11 10 0\n");
    EXPECT_EQ(r.status, script::Finished) << r.messages;
    std::ifstream t(text), a(attrs);
    std::string first, line;
    std::getline(t, first);
    // The row is 80 cells wide, but é takes two bytes in UTF-8, so the line is 81 bytes long.
    EXPECT_EQ(first, "é" + std::string(79, ' '));
    int rows = 1;
    while (std::getline(t, line)) ++rows;
    EXPECT_EQ(rows, 25);
    std::getline(a, first);
    // Two hexadecimal digits per cell, foreground first: E1 is the echoed é in 14 on 1, and 70 the
    // untouched cell after it. Eighty cells make the 160 characters checked below.
    EXPECT_EQ(first.substr(0, 4), "E170");
    EXPECT_EQ(first.size(), 160u);

    // In graphics the text is the 80 x 30 cell grid, as last written.
    const std::string graphics = dir / "g.txt";
    // The wait gives Echo a turn to write its clock row after the mode change has cleared the
    // cells, and moves the clock to 12:00:01.
    EXPECT_EQ(run("type g\nwait 1\nscreen text " + graphics + "\n").status, script::Finished);
    std::ifstream g(graphics);
    std::vector<std::string> cells;
    while (std::getline(g, line)) cells.push_back(line);
    ASSERT_EQ(cells.size(), 30u);
    EXPECT_EQ(cells[24], "12:00:01" + std::string(72, ' '));
    EXPECT_EQ(cells[0], std::string(80, ' ')) << "the mode change cleared the cells";
    EXPECT_EQ(run("expect-pixel 10 10 12\n").status, script::ExpectFailed) << "text mode has no pixels";
    EXPECT_EQ(run("type g\nexpect-pixel 10 10 3\n").status, script::ExpectFailed);
    // The folder "none" does not exist, so the file cannot be created, and that counts as a script
    // error rather than a failed expectation.
    EXPECT_EQ(run("screen text " + (dir / "none/x") + "\n").status, script::ScriptError);
}

TEST(ScriptRun, SameScriptSameScreen) {
    // Turn-taking makes runs repeatable, waits included.
    const std::string text = "type abc\nwait 1.27\nmouse 5 6 right\nwait 0.3\nexpect 25 1 12:00:01\n";
    // The waits add up to 1.57 seconds, so the clock must read 12:00:01 in all five runs.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(run(text).status, script::Finished);
}

}  // namespace
}  // namespace tellura
