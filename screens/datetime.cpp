// Time and date entry. Neither stores a date or time: each turns the wanted
// moment into a new clock offset, so the shown clock runs on from it.
#include <cmath>

#include "astro/engine.h"
#include "core/lineinput.h"
#include "screens/screens.h"
#include "screens/text.h"

namespace tellura::screens {

namespace {

void refuse(TextConsole& console) {
    console.beep();
    console.clear();
    console.setColour(12, 0);
    console.writeLine("INVALID INPUT - TRY AGAIN");
    console.newLine();
}

bool whole(float value) { return std::floor(value) == value; }

int daysAllowed(float month) {
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    if (month == 2) return 29;   // in every year: the day number rolls 2/29 over
    return 31;
}

// Seconds of the system clock are ignored in both moments, so setting the
// present minute gives an offset of exactly 0.
void setOffsetTo(Session& session, double day, float month, float year) {
    const double wanted = astro::calendarToJulian(day, month, year);
    const double present = astro::clockJulianDate(session.now());
    session.settings.clockOffsetDays = wanted - present;
}

// TLV35 shows six dates of history in white with their captions; TLC35
// three plain examples.
void writeDateExamples(Session& session) {
    TextConsole& console = session.pc.console;
    if (!session.vga()) {
        lines(console, {"Examples of valid entries:  (A) 7,4,1776",
                        "                            (B) 12,25,2192",
                        "                            (C) 6,17,333"});
        blankLines(console, 4);
        return;
    }
    console.writeLine("Examples of valid entries:");
    console.newLine();
    struct Example {
        std::string_view date, caption;
    };
    static constexpr Example examples[] = {
        {"               8,24,79", "   (Eruption of Vesuvius destroys Pompeii)"},
        {"             10,4,1066", "   (Battle of Hastings - Norman invasion)"},
        {"            10,12,1492", "   (Columbus discovers New World)"},
        {"              7,4,1776", "   (Declaration of U.S. Independance)"},
        {"             7,21,1969", "   (Man first walks on moon)"},
        {"              9,2,2426", "   (Solar eclipse)"},
    };
    for (const Example& example : examples) {
        console.setColour(15, 0);
        console.write(example.date);
        console.setColour(11, 0);
        console.writeLine(example.caption);
    }
    blankLines(console, 3);
}

// There is no 4.5th day nor a month 2.5: fractions of them are refused like
// any other impossible date.
bool validDate(float month, float day, float year) {
    return year >= 0 && year <= 3000 && day >= 1 && month >= 1 && month <= 12 && whole(month) &&
           whole(day) && day <= daysAllowed(month);
}

}  // namespace

void enterTime(Session& session) {
    TextConsole& console = session.pc.console;
    console.clear();
    for (;;) {
        console.setColour(11, 0);
        lines(console, {"TO ENTER TIME:", "", "1.  Use commas to separate hours, minutes.", "",
                        "2.  Use military format (0 to 23 for hours).", "",
                        "3.  Examples of valid entries:  (A) 8,17",
                        "                                (B) 21,45",
                        "                                (C) 9,5"});
        blankLines(console, 4);
        console.setColour(15, 0);
        const auto fields = inputFields(console, "Enter HH,MM  ", {FieldKind::Number, FieldKind::Number});
        // Fractions of an hour or minute are used as typed: 8.5,0 is 8:30.
        const float hours = single(fields[0].number);
        const float minutes = single(fields[1].number);
        if (hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59) {
            const ShownDateTime& shown = session.shown;
            setOffsetTo(session, shown.day + hours / 24.0 + minutes / 1440.0, shown.month, shown.year);
            return;
        }
        refuse(console);
    }
}

void enterDate(Session& session) {
    TextConsole& console = session.pc.console;
    console.clear();
    for (;;) {
        console.setColour(11, 0);
        lines(console, {"TO ENTER DATE, use commas to separate month, day, & year.", "",
                        "Any year from 0 through 3000 may be entered.", ""});
        writeDateExamples(session);
        console.setColour(15, 0);
        const auto fields = inputFields(console, "Enter MM,DD,YYYY  ",
                                        {FieldKind::Number, FieldKind::Number, FieldKind::Number});
        const float month = single(fields[0].number);
        const float day = single(fields[1].number);
        const float year = single(fields[2].number);
        if (validDate(month, day, year)) {
            const ShownDateTime& shown = session.shown;
            setOffsetTo(session, day + shown.hour / 24.0 + shown.minute / 1440.0, month, year);
            return;
        }
        refuse(console);
    }
}

}  // namespace tellura::screens
