// The web page's address parameters: what starts, and the messages for
// what cannot.
#include <gtest/gtest.h>

#include "platform/web/params.h"

namespace tellura::web {
namespace {

// The order counts: the refusal messages below list the names in this order, and TLV35, the first,
// is what an address naming no program is expected to give.
const std::vector<std::string> programs = {"TLV35", "TLC35", "TINTCARD", "LEAFVIEW"};

// The leading question mark may be missing, empty parameters are passed over, and both a program's
// name and the T of the clock may be in lower case: "leafview" gives LEAFVIEW. The years 0 and
// 3000 are the two ends of the accepted range.
TEST(PageParams, AcceptedAddresses) {
    struct Case {
        const char* query;
        const char* program;
        // Where this is false the six numbers after it are only fillers and are not compared.
        bool clock;
        int year, month, day, hour, minute, second;
        bool reset;
    } cases[] = {
        {"", "TLV35", false, 0, 0, 0, 0, 0, 0, false},
        {"?", "TLV35", false, 0, 0, 0, 0, 0, 0, false},
        {"?program=TLC35", "TLC35", false, 0, 0, 0, 0, 0, 0, false},
        {"program=leafview", "LEAFVIEW", false, 0, 0, 0, 0, 0, 0, false},
        {"?program=TINTCARD&reset=1", "TINTCARD", false, 0, 0, 0, 0, 0, 0, true},
        {"?reset=0&&", "TLV35", false, 0, 0, 0, 0, 0, 0, false},
        // The address bar writes ':' as %3A.
        {"?clock=2026-06-21T12%3A03%3A10", "TLV35", true, 2026, 6, 21, 12, 3, 10, false},
        {"?clock=2024-02-29T23:59:59", "TLV35", true, 2024, 2, 29, 23, 59, 59, false},
        {"?clock=0000-01-01T00:00:00", "TLV35", true, 0, 1, 1, 0, 0, 0, false},
        {"?clock=3000-12-31t00:00:00", "TLV35", true, 3000, 12, 31, 0, 0, 0, false},
        {"?clock=2000-02-29T00:00:00", "TLV35", true, 2000, 2, 29, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const PageParams p = parsePageParams(c.query, programs);
        EXPECT_TRUE(p.errors.empty()) << (p.errors.empty() ? "" : p.errors.front());
        EXPECT_EQ(p.program, c.program);
        EXPECT_EQ(p.hasClock, c.clock);
        EXPECT_EQ(p.reset, c.reset);
        if (c.clock) {
            // Compared as whole lists, so that a failure prints both dates in full and not just
            // the one number that differs.
            EXPECT_EQ(std::vector<int>({p.year, p.month, p.day, p.hour, p.minute, p.second}),
                      std::vector<int>({c.year, c.month, c.day, c.hour, c.minute, c.second}));
        }
    }
}

// The messages are compared word for word, so a change of wording must be made here too. The leap
// year rows go with those above: 2000 divides by 400 and has a 29 February, 2100 divides by 100
// only and is refused.
TEST(PageParams, RefusedAddressesSayWhy) {
    const struct {
        const char* query;
        const char* message;
    } cases[] = {
        {"?program=TLV36", "program=TLV36 is no program here: choose TLV35, TLC35, TINTCARD or LEAFVIEW."},
        {"?program=", "program= is no program here: choose TLV35, TLC35, TINTCARD or LEAFVIEW."},
        {"?clock=2026-02-31T12:00:00", "clock=2026-02-31T12:00:00: February 2026 has 28 days."},
        {"?clock=2100-02-29T12:00:00", "clock=2100-02-29T12:00:00: February 2100 has 28 days."},
        {"?clock=2026-04-31T12:00:00", "clock=2026-04-31T12:00:00: April 2026 has 30 days."},
        {"?clock=2026-13-01T12:00:00", "clock=2026-13-01T12:00:00: there is no month 13."},
        {"?clock=3001-01-01T00:00:00", "clock=3001-01-01T00:00:00: the year must lie between 0 and 3000."},
        {"?clock=2026-06-21T24:00:00",
         "clock=2026-06-21T24:00:00: the time must lie between 00:00:00 and 23:59:59."},
        {"?clock=2026-06-21T12:60:00",
         "clock=2026-06-21T12:60:00: the time must lie between 00:00:00 and 23:59:59."},
        {"?clock=noon", "clock=noon is not a date and time: write YYYY-MM-DDTHH:MM:SS, for example 2026-06-21T12:00:00."},
        {"?clock=2026-6-21T12:00:00",
         "clock=2026-6-21T12:00:00 is not a date and time: write YYYY-MM-DDTHH:MM:SS, for example 2026-06-21T12:00:00."},
        {"?clock=-026-06-21T12:00:00",
         "clock=-026-06-21T12:00:00 is not a date and time: write YYYY-MM-DDTHH:MM:SS, for example 2026-06-21T12:00:00."},
        {"?clock=2026-06-21 12:00:00",
         "clock=2026-06-21 12:00:00 is not a date and time: write YYYY-MM-DDTHH:MM:SS, for example 2026-06-21T12:00:00."},
        {"?reset=yes", "reset=yes is not understood: use reset=1."},
        {"?colour=red", "The parameter \"colour\" is not known: this page takes program, clock and reset."},
        {"?Program=TLC35", "The parameter \"Program\" is not known: this page takes program, clock and reset."},
        {"?program=TLC35&program=TLV35", "The parameter program is given twice."},
        // Control characters never reach the page's message.
        {"?clock=%0Aevil", "clock=\\x0Aevil is not a date and time: write YYYY-MM-DDTHH:MM:SS, for example 2026-06-21T12:00:00."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const PageParams p = parsePageParams(c.query, programs);
        // Exactly one message is expected, also for a parameter given twice. This has to be an
        // ASSERT because front() on an empty list is undefined; a failure here ends the test, and
        // the remaining rows are not tried.
        ASSERT_EQ(p.errors.size(), 1u);
        EXPECT_EQ(p.errors.front(), c.message);
        // A clock that was refused must not be reported as given.
        EXPECT_FALSE(p.hasClock);
    }
}

// Reading goes on after a fault: X is no program, y is no date and time, and speed is no
// parameter, which makes three messages from one address.
TEST(PageParams, EveryFaultIsNamed) {
    const PageParams p = parsePageParams("?program=X&clock=y&speed=2", programs);
    EXPECT_EQ(p.errors.size(), 3u);
}

TEST(PageParams, LongValuesAreCutInMessages) {
    const PageParams p = parsePageParams("?program=" + std::string(500, 'A'), programs);
    ASSERT_EQ(p.errors.size(), 1u);
    // The limit is close: "program=" takes 8 characters, the cut value 40 and its dots 3, and the
    // rest of the sentence 63, together 114. A longer list of programs would pass 120 with the
    // cutting still right.
    EXPECT_LT(p.errors.front().size(), 120u);
    EXPECT_NE(p.errors.front().find("AAA..."), std::string::npos);
}

// Forty characters, however many bytes each takes.
TEST(PageParams, MessagesAreCutBetweenCharacters) {
    // Kept as strings of their own because a hex escape runs on through every hex digit after it:
    // a B written straight after \xA9 in the same literal would be taken into the escape.
    const std::string e = "\xC3\xA9", euro = "\xE2\x82\xAC";   // two and three bytes
    const struct {
        // In the first row 39 letters and the two-byte character make 40 characters in 41 bytes,
        // so only BBB is dropped. In the second, 38 letters, the three-byte character and one B
        // make 40. Exactly 40 characters are shown without dots; a 41st brings them.
        std::string value, shown;
    } cases[] = {
        {std::string(39, 'A') + e + "BBB", std::string(39, 'A') + e + "..."},
        {std::string(38, 'A') + euro + "BBB", std::string(38, 'A') + euro + "B..."},
        {std::string(40, 'A'), std::string(40, 'A')},
        {std::string(40, 'A') + e, std::string(40, 'A') + "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const PageParams p = parsePageParams("?program=" + c.value, programs);
        ASSERT_EQ(p.errors.size(), 1u);
        // The text on both sides of the value fixes where it begins and ends, so a cut one
        // character too late or missing dots cannot pass.
        EXPECT_NE(p.errors.front().find("program=" + c.shown + " is no program"), std::string::npos) << p.errors.front();
    }
}

TEST(PageParams, AnAddressTooLongIsRefusedWhole) {
    // Empty parameters are skipped, so the lengths alone decide.
    const std::string fits = "?clock=2026-06-21T12:00:00" + std::string(MaxQueryBytes - 25, '&');
    // Without its question mark the clock parameter is 25 bytes long, so the added ampersands
    // bring the parameters to exactly MaxQueryBytes. The question mark itself is not counted.
    const PageParams read = parsePageParams(fits, programs);
    EXPECT_TRUE(read.errors.empty());
    EXPECT_TRUE(read.hasClock);
    // One more ampersand makes 4097 bytes. It adds no parameter, so nothing but the length can be
    // the cause of the refusal.
    const PageParams refused = parsePageParams(fits + "&", programs);
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_EQ(refused.errors.front(), "The address is too long: its parameters take 4097 bytes, and this page reads at most 4096.");
    // The clock stands at the very front, well within the limit, and still is not taken: a long
    // address is not read up to the limit and then cut.
    EXPECT_FALSE(refused.hasClock);
}

}  // namespace
}  // namespace tellura::web
