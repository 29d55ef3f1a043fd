/*
 * Holds the helpers the text screens use to write, set the mode, test keys and turn typed text
 * into numbers. Output goes straight to the console at its present cursor and colours, and nothing
 * is remembered between calls. Typed numbers pass through `single` before they are stored, so
 * range checks work on the float that is kept.
 */
#include "screens/text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/lineinput.h"
#include "core/numbertext.h"

namespace tellura::screens {

void at(TextConsole& console, int row, int column, std::string_view text) {
    console.locate(row, column);
    console.write(text);
}

void lines(TextConsole& console, std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts) console.writeLine(text);
}

void blankLines(TextConsole& console, int count) {
    for (int i = 0; i < count; ++i) console.newLine();
}

void textMode80(Session& session) {
    TextConsole& console = session.pc.console;
    if (session.vga()) {
        // VGA sets the mode on every call; the other edition leaves a 25- or 43-line text mode as
        // it is.
        console.setMode(DisplayMode::Text25);
    } else if (console.mode() != DisplayMode::Text25 && console.mode() != DisplayMode::Text43) {
        console.setMode(DisplayMode::Text25);
    }
    console.clear();
}

bool isLetter(std::string_view key, char upper) {
    // `upper` must be a capital, as only the key is converted. The cast is needed because toupper
    // is undefined for negative char values.
    return key.size() == 1 && std::toupper(static_cast<unsigned char>(key[0])) == upper;
}

std::string nextKey(TextConsole& console) { return waitKey(console); }

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

float single(double typed) {
    constexpr double largest = std::numeric_limits<float>::max();
    // Converting a double outside the float range is undefined, so it is compared first: 1e39
    // becomes infinity.
    if (typed > largest) return std::numeric_limits<float>::infinity();
    if (typed < -largest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(typed);
}

double leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const ScannedDecimal scanned = scanDecimal(text.substr(i));
    if (scanned.length == 0) return 0;
    return std::isfinite(scanned.value) ? scanned.value : 0;
}

std::string_view weekdayName(int weekday) {
    static constexpr std::string_view names[7] = {"Sunday,",   "Monday,", "Tuesday,", "Wednesday,",
                                                  "Thursday,", "Friday,", "Saturday,"};
    // The index is not checked; weekday must be 0 to 6.
    return names[weekday];
}

std::string_view monthName(int month) {
    static constexpr std::string_view names[13] = {"",     "January", "February",  "March",   "April",
                                                   "May",  "June",    "July",      "August",  "September",
                                                   "October", "November", "December"};
    // The empty entry 0 lets months 1 to 12 index directly.
    return names[month];
}

}  // namespace tellura::screens
