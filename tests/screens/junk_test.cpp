// Junk at every prompt: letters where numbers belong, a wrong number of
// commas, a 300-character line. The prompt asks again and nothing stored
// changes until a valid entry follows.
#include <gtest/gtest.h>

#include "fixture.h"
#include "screens/screens.h"

namespace tellura::testing {
namespace {

// Puts one table of bad answers through the entry prompts. For each junk line the screen is
// started afresh, must still be waiting when the keys run out, must show its prompt again and must
// leave the stored settings and place count alone. A valid answer then has to let the same screen
// return, which shows that the refusals came from the junk and not from a wrong key sequence.
class JunkTest : public ScreenTest {};

TEST_F(JunkTest, EveryPromptAsksAgainAndKeepsWhatIsStored) {
    struct Prompt {
        const char* name;
        Edition edition;
        std::function<void(Session&)> screen;
        const char* before;                // keys that lead to the prompt
        std::vector<std::string> junk;     // each refused by the line input or the screen
        const char* valid;                 // a valid answer that ends the screen
        const char* asking;                // the prompt text, seen again after the junk
    };
    // About 7.8e299 as a number: within the range of a double but far beyond a float. The "1e999"
    // given to the longitude prompt exceeds both.
    const std::string longDigits(300, '7');
    const std::string longLetters(300, 'w');
    // Wrong comma counts go both ways: time takes two numbers, so "8" and "8,17,1" are both
    // refused. The delete prompt refuses "all" although a lone "a" would be accepted.
    const Prompt prompts[] = {
        {"time", Edition::VGA, screens::enterTime, "", {"ab,cd", "8,17,1", "8", longDigits}, "8,17", "Enter HH,MM  "},
        {"date", Edition::VGA, screens::enterDate, "", {"ab,cd,ef", "7,4", "7,4,1776,1", longDigits}, "7,4,1776",
         "Enter MM,DD,YYYY  "},
        {"latitude", Edition::VGA, [](Session& s) { (void)screens::enterPosition(s); }, "p",
         {"north,30", "41", "41,30,0", longDigits}, "41,30", "ENTER LATITUDE DEG, MIN: "},
        {"longitude", Edition::CGA, [](Session& s) { (void)screens::enterPosition(s); }, "n41,30\r",
         {"west,42", "81", "81,42,0", "1e999,0", longDigits}, "81,42", "ENTER LONGITUDE DEG, MIN: "},
        {"zone", Edition::VGA, screens::enterTimeZone, "", {"5,5", "five", longDigits, longLetters}, "5",
         "or enter desired time zone number (0 thru 23):  "},
        {"solunar", Edition::CGA, screens::showSolunarTable, "", {"july,1994", "7", "7,19,94", longDigits}, "7,1994",
         "ENTER M, Y: "},
        {"delete", Edition::VGA, screens::deleteHighlightedLocation, "", {"1,2", "all", longDigits}, "N",
         "ENTER # OF LOCATION TO BE DELETED (A for All; N for None): "},
        {"standard or daylight", Edition::CGA, screens::switchStdDst, "", {"S,D"}, "D",
         "STANDARD or DAYLIGHT SAVINGS TIME?  (S or D): "},
    };
    for (const Prompt& p : prompts) {
        SCOPED_TRACE(p.name);
        useEdition(p.edition);
        // The valid answer of the previous prompt may have changed the settings, so each prompt
        // starts from the same ones.
        session.settings = cleveland();
        session.places = {};
        session.places.count = 1;
        session.places.entries[0].comment = "KEPT";
        const PresentSettings stored = session.settings;
        for (const std::string& line : p.junk) {
            SCOPED_TRACE(line.substr(0, 10));
            type(std::string(p.before) + line + "\r");
            // Any refusal message that waits for a key gets one.
            type(" ");
            // True here would mean that the junk was taken as an answer and the screen had
            // finished.
            EXPECT_FALSE(runs([&] { p.screen(session); }));
            // row() cuts trailing blanks, so the prompt's own must go too, or "Enter HH,MM  "
            // would never be found.
            std::string asking = p.asking;
            while (asking.back() == ' ') asking.pop_back();
            EXPECT_TRUE(screenHas(asking)) << screen();
            EXPECT_EQ(session.settings.timeZone, stored.timeZone);
            EXPECT_EQ(session.settings.clockOffsetDays, stored.clockOffsetDays);
            EXPECT_EQ(session.settings.daylightSaving, stored.daylightSaving);
            EXPECT_EQ(session.places.count, 1);
        }
        // Some screens need more after the valid answer: latitude still wants a longitude and "c",
        // longitude just the "c", and the solunar table a key to leave it.
        type(std::string(p.before) + p.valid + "\r");
        if (std::string(p.name) == "latitude") type("81,42\rc");
        if (std::string(p.name) == "longitude") type("c");
        if (std::string(p.name) == "solunar") type(" ");
        EXPECT_TRUE(runs([&] { p.screen(session); })) << screen();
    }
    // The screens are called directly here. Even their valid answers write no settings file, as
    // saving is left to the menu that calls them.
    EXPECT_FALSE(exists("TLV35.DAT"));
    EXPECT_FALSE(exists("TLC35.DAT"));
}

TEST_F(JunkTest, OverlongCommentLine) {
    // The position is valid and accepted, so only the 300-character comment can cause the refusal.
    type("ap10,0\r20,0\rc" + std::string(300, 'k') + "\r");
    EXPECT_FALSE(runs([&] { screens::highlightedLocationsMenu(session); }));
    EXPECT_TRUE(screenHas("                          INVALID ENTRY - 15 CHARACTERS MAX"));
    EXPECT_EQ(session.places.count, 0);
    type(" kk\r");
    EXPECT_FALSE(runs([&] { screens::highlightedLocationsMenu(session); }));
}

}  // namespace
}  // namespace tellura::testing
