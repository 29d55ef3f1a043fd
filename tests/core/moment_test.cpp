/*
 * Checks that readMoment accepts a date and time only in its fixed form, and that it names the
 * first kind of fault met: form, year, month, day or time. Accepted values must land in the
 * matching fields.
 */
#include "core/moment.h"

#include <gtest/gtest.h>

#include <array>

namespace tellura {
namespace {

TEST(Moment, ReadsRealDatesAndNamesWhatIsWrong) {
    // Years run from 0 to 3000, and the T may be small. "2024-1-01T00:00:000" has the right length
    // of 19 characters but misplaced separators, so length alone does not pass. A plus sign does
    // not count as a digit. 1900 and 1700 have no leap day, while 1600 and 2000 do.
    const struct {
        const char* text;
        MomentFault fault;
    } cases[] = {
        {"2024-02-29T23:59:59", MomentFault::None},  {"0000-01-01T00:00:00", MomentFault::None},
        {"3000-12-31t12:00:00", MomentFault::None},  {"2023-02-29T12:00:00", MomentFault::Day},
        {"1900-02-29T12:00:00", MomentFault::Day},   {"2000-02-29T12:00:00", MomentFault::None},
        {"2024-04-31T12:00:00", MomentFault::Day},   {"2024-01-00T12:00:00", MomentFault::Day},
        {"2024-13-01T00:00:00", MomentFault::Month}, {"2024-00-01T00:00:00", MomentFault::Month},
        {"3001-01-01T00:00:00", MomentFault::Year},  {"2024-01-01T24:00:00", MomentFault::Time},
        {"2024-01-01T12:60:00", MomentFault::Time},  {"2024-01-01T12:00:60", MomentFault::Time},
        {"2024-01-01 00:00:00", MomentFault::Form},  {"2024-01-01T00:00", MomentFault::Form},
        {"2024-1-01T00:00:000", MomentFault::Form},  {"+024-01-01T00:00:00", MomentFault::Form},
        {"", MomentFault::Form},
        // Julian leap days before 1582, as the programs' calendar counts.
        {"1500-02-29T12:00:00", MomentFault::None},  {"0100-02-29T00:00:00", MomentFault::None},
        {"1581-02-29T12:00:00", MomentFault::Day},   {"1600-02-29T12:00:00", MomentFault::None},
        {"1700-02-29T12:00:00", MomentFault::Day},   {"0004-02-30T12:00:00", MomentFault::Day},
    };
    for (const auto& c : cases) {
        Moment m;
        EXPECT_EQ(readMoment(c.text, m), c.fault) << c.text;
    }
    // All six values differ, so two exchanged fields would be noticed.
    Moment m;
    ASSERT_EQ(readMoment("1987-06-05T04:03:02", m), MomentFault::None);
    EXPECT_EQ((std::array{m.year, m.month, m.day, m.hour, m.minute, m.second}),
              (std::array{1987, 6, 5, 4, 3, 2}));
}

}  // namespace
}  // namespace tellura
