// The map page's address parameters: the clock as the programs' page reads
// it, and the messages for what the map does not take.
#include <gtest/gtest.h>

#include "platform/web/map_params.h"

namespace tellura::web {
namespace {

TEST(MapParams, TheClockAsTheProgramsPageReadsIt) {
    const struct {
        const char* query;
        bool clock;
        int year, month, day, hour, minute, second;
    } cases[] = {
        {"", false, 0, 0, 0, 0, 0, 0},
        {"?", false, 0, 0, 0, 0, 0, 0},
        {"?&&", false, 0, 0, 0, 0, 0, 0},
        {"?clock=2026-06-21T12%3A03%3A10", true, 2026, 6, 21, 12, 3, 10},
        {"clock=0000-01-01T00:00:00", true, 0, 1, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const MapParams p = parseMapParams(c.query);
        EXPECT_TRUE(p.errors.empty()) << (p.errors.empty() ? "" : p.errors.front());
        EXPECT_EQ(p.hasClock, c.clock);
        if (c.clock) {
            EXPECT_EQ(std::vector<int>({p.clock.year, p.clock.month, p.clock.day, p.clock.hour, p.clock.minute,
                                        p.clock.second}),
                      std::vector<int>({c.year, c.month, c.day, c.hour, c.minute, c.second}));
        }
    }
}

TEST(MapParams, RefusedAddressesSayWhy) {
    const struct {
        const char* query;
        std::vector<std::string> messages;
    } cases[] = {
        {"?clock=2026-02-31T12:00:00", {"clock=2026-02-31T12:00:00: February 2026 has 28 days."}},
        {"?clock=2026-06-21T12:00:00&clock=2026-06-21T13:00:00", {"The parameter clock is given twice."}},
        {"?program=TLC35&reset=1",
         {"The parameter \"program\" is not known: this page takes clock.",
          "The parameter \"reset\" is not known: this page takes clock."}},
        // A long name is cut after 40 characters, never inside one.
        {"?aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\xc3\xa9\xc3\xa9=1",
         {"The parameter \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\xc3\xa9...\" is not known: this page takes clock."}},
        // Control bytes are shown as escapes, never passed on.
        {"?a\x01" "b=1", {"The parameter \"a\\x01b\" is not known: this page takes clock."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const MapParams p = parseMapParams(c.query);
        EXPECT_EQ(p.errors, c.messages);
    }
}

}  // namespace
}  // namespace tellura::web
