// Small writing helpers the text screens share, so each screen reads as its
// layout: row, column, colour, text.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/pc.h"
#include "screens/session.h"

namespace tellura::screens {

inline constexpr std::string_view starRow =
    "* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *";

// Writes `text` at row, column in the current colours.
void at(TextConsole& console, int row, int column, std::string_view text);
// Writes each text and ends its line.
void lines(TextConsole& console, std::initializer_list<std::string_view> texts);
// Ends `count` lines (blank lines below the cursor).
void blankLines(TextConsole& console, int count);

// 80-column text: TLV35 always sets 80 x 25; TLC35 sets the 80 columns and
// keeps its rows (it never leaves 25). Clears the screen either way.
void textMode80(Session& session);

// True when `key` is the letter `upper` in either case (one character).
bool isLetter(std::string_view key, char upper);
// Waits for a key (polling) and returns it.
std::string nextKey(TextConsole& console);
// Text with its letters in upper case.
std::string upperCase(std::string_view text);

// A typed number as a single; beyond the single range it becomes an
// infinity of its sign (which every range check then refuses).
float single(double typed);

// The names the date lines print: "Sunday," for weekday 0 (with its comma),
// "January" for month 1.
std::string_view weekdayName(int weekday);
std::string_view monthName(int month);

// The number at the start of a text, 0 when there is none: optional sign,
// digits with an optional point, an optional exponent by E or D.
double leadingNumber(std::string_view text);

}  // namespace tellura::screens
