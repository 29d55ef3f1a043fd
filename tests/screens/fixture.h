// A headless PC with one text-screen session on it, run in a fresh working
// directory so that saves land where the test can read them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "astro/engine.h"
#include "core/stop.h"
#include "platform/headless/headless_pc.h"
#include "screens/session.h"
#include "tests/support/console.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/settings.h"

namespace tellura::testing {

class ScreenTest : public ::testing::Test {
protected:
    explicit ScreenTest(Edition edition = Edition::VGA)
        : console_(headless_.pc().console),
          pc_{console_, headless_.pc().vga, headless_.pc().cga, headless_.pc().mouse,
              headless_.pc().clock},
          session{pc_, edition, cleveland(), {}, {}, {}, {}, {}, {}, true, {}} {
        headless_.setClock(1994, 6, 21, 12, 0, 0);
    }

    void useEdition(Edition edition) { session.edition = edition; }
    // The installation's data files into the working directory.
    void copyInstallation() const { directory_.copyInstallation(); }

    // Queues keys; "\r" is Enter.
    void type(const std::string& keys) { headless_.typeText(keys); }
    void press(char scanCode) { headless_.pressExtended(scanCode); }

    // Runs a screen until it returns or the queued keys run out.
    template <typename F>
    bool runs(F&& screen) {
        try {
            screen();
            return true;
        } catch (const WindowClosed&) {
            return false;
        }
    }

    // Columns first..last of a row, as shown.
    std::string cells(int row, int first, int last) const {
        std::string out;
        for (int c = first; c <= last; ++c) out += static_cast<char>(console_.charAt(row, c));
        return out;
    }
    std::string row(int r) const {
        std::string text = cells(r, 1, console_.columns());
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    // The whole screen, one line a row, for messages on failure.
    std::string screen() const {
        std::ostringstream out;
        for (int r = 1; r <= console_.rows(); ++r) out << r << ": " << row(r) << "\n";
        return out.str();
    }
    bool screenHas(const std::string& text) const {
        for (int r = 1; r <= console_.rows(); ++r)
            if (row(r).find(text) != std::string::npos) return true;
        return false;
    }
    // A text expected at a row and column in its colours.
    struct Placed {
        int row, column;
        std::string_view text;
        int foreground, background;
    };
    template <std::size_t N>
    void expectPlaced(const Placed (&placed)[N]) const {
        for (const Placed& p : placed) {
            const int last = p.column + static_cast<int>(p.text.size()) - 1;
            EXPECT_EQ(cells(p.row, p.column, last), p.text) << "row " << p.row << "\n" << screen();
            // A blank shows only its background; a cell never written keeps the
            // foreground of the clear, which nobody sees.
            for (int c = p.column; c <= last; ++c) {
                const auto [fore, back] = colours(p.row, c);
                const bool blank = p.text[static_cast<std::size_t>(c - p.column)] == ' ';
                if ((!blank && fore != p.foreground) || back != p.background) {
                    ADD_FAILURE() << "row " << p.row << " column " << c << " has colours " << fore
                                  << " on " << back << ", expected " << p.foreground << " on "
                                  << p.background;
                    break;
                }
            }
        }
    }
    // The settings files hold `expected` (read back through the loader).
    void expectSaved(const PresentSettings& expected) const {
        ASSERT_TRUE(exists(settingsFileName(session.edition)));
        PresentSettings loaded;
        HighlightedLocations places;
        loadPresentSettings(session.edition, loaded, places);
        EXPECT_EQ(loaded.timeZone, expected.timeZone);
        EXPECT_FLOAT_EQ(loaded.latitude, expected.latitude);   // 7 digits in the file
        EXPECT_FLOAT_EQ(loaded.longitude, expected.longitude);
        EXPECT_EQ(loaded.latDegrees, expected.latDegrees);
        EXPECT_EQ(loaded.latMinutes, expected.latMinutes);
        EXPECT_EQ(loaded.lonDegrees, expected.lonDegrees);
        EXPECT_EQ(loaded.lonMinutes, expected.lonMinutes);
        EXPECT_EQ(loaded.daylightSaving, expected.daylightSaving);
        EXPECT_NEAR(loaded.clockOffsetDays, expected.clockOffsetDays, 1e-9);
        if (session.edition == Edition::VGA) {
            EXPECT_EQ(loaded.returnTarget, expected.returnTarget);
        }
    }
    std::pair<int, int> colours(int r, int c) const { return console_.coloursAt(r, c); }
    int beeps() const { return console_.beeps; }

    static bool exists(const char* name) { return std::filesystem::exists(name); }
    static std::string fileText(const char* name) { return readFile(name); }

    HeadlessPc headless_;
    CountingConsole console_;
    Pc pc_;

public:
    Session session;

private:
    // Last, so that the directory is entered once the PC stands and left
    // before it goes.
    ScratchDir directory_{ScratchDir::Enter};
};

}  // namespace tellura::testing
