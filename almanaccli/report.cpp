/*
 * Turns a computed almanac into one string of text, JSON or CSV. Each report function deals with
 * text first and returns; otherwise it fills a Fields, which holds every value in both its JSON
 * and its CSV form, and the requested format decides which is written. The month report makes one
 * Fields per day and joins them itself. The astronomical values arrive ready made, apart from the
 * days left until new moon and the name of the phase.
 */
#include "almanaccli/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tellura::almanaccli {

namespace {

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    // A small negative value can round to zero and keep its minus. When only zeros, points and the
    // minus are left, the minus is dropped: -0.04 with one decimal reads 0.0, while -0.06 stays
    // -0.1.
    if (s == "-0" || s.find_first_not_of("-0.") == std::string::npos) s = s[0] == '-' ? s.substr(1) : s;
    return s;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Key and value texts in order; written as one JSON object, or as a CSV
// header and row.
struct Fields {
    // The two lists run in step: entry i of one is the same field as entry i of the other. Code
    // that pushes to them directly must push to both, or the CSV header and row no longer match.
    std::vector<std::pair<std::string, std::string>> json;   // value as JSON
    std::vector<std::string> csv;                            // value as a CSV cell

    void text(const std::string& key, const std::string& value) {
        json.emplace_back(key, quoted(value));
        csv.push_back(csvCell(value));
    }
    void number(const std::string& key, double value, int decimals) {
        json.emplace_back(key, fixed(value, decimals));
        csv.push_back(fixed(value, decimals));
    }
    void instant(const std::string& key, const std::optional<Instant>& at) {
        // A missing instant still takes its place, as null in JSON and as an empty cell in CSV, so
        // the columns stay the same on days without the event.
        json.emplace_back(key, at ? quoted(isoText(*at)) : "null");
        csv.push_back(at ? isoText(*at) : "");
    }
    void optionalText(const std::string& key, const std::optional<std::string>& value) {
        json.emplace_back(key, value ? quoted(*value) : "null");
        csv.push_back(value ? csvCell(*value) : "");
    }
    static std::string csvCell(const std::string& value) {
        // A value without comma, quote or line end is written bare. Tokyo, Japan gets quotes
        // around it, and a quote inside a value is doubled.
        if (value.find_first_of(",\"\n") == std::string::npos) return value;
        std::string out = "\"";
        for (char c : value) out += c == '"' ? std::string("\"\"") : std::string(1, c);
        return out + "\"";
    }
    std::string object(const std::string& indent = "  ") const {
        std::string out = "{\n";
        for (std::size_t i = 0; i < json.size(); ++i)
            out += indent + quoted(json[i].first) + ": " + json[i].second + (i + 1 < json.size() ? ",\n" : "\n");
        // The closing brace stands two blanks to the left of the fields, so indent needs at least
        // two characters; substr throws on a shorter one.
        return out + indent.substr(2) + "}";
    }
    std::string header() const {
        std::string out;
        // The column names come from the JSON list and are written without quoting, so keys must
        // hold no comma or quote.
        for (std::size_t i = 0; i < json.size(); ++i) out += (i ? "," : "") + json[i].first;
        return out + "\n";
    }
    std::string row() const {
        std::string out;
        for (std::size_t i = 0; i < csv.size(); ++i) out += (i ? "," : "") + csv[i];
        return out + "\n";
    }
    std::string as(Format format) const { return format == Format::Json ? object() + "\n" : header() + row(); }
};

void placeFields(Fields& f, const Header& h) {
    f.text("place", h.place.name);
    f.number("latitudeDegrees", h.place.latitude, 4);
    f.number("longitudeDegrees", h.place.longitude, 4);
    f.text("timeZone", h.zone);
}

std::optional<std::string> polarText(const DayEvents& day) {
    if (day.polar == DayEvents::Day) return std::string("day");
    if (day.polar == DayEvents::Night) return std::string("night");
    return std::nullopt;
}

void eventFieldsOf(Fields& f, const DayEvents& day) {
    // One index, the number of the Event, serves both the field names and the events of the day,
    // so their orders must agree.
    for (int i = 0; i < eventCount; ++i) f.instant(eventFields[i], day.events[i]);
    f.optionalText("polar", polarText(day));
    f.number("daylightMinutes", day.daylightMinutes, 0);
}

// Text: a heading and then label/value lines aligned on one column.
class Lines {
public:
    void heading(const std::string& text) { out_ += text + "\n"; }
    void line(const std::string& label, const std::string& value) {
        std::string l = "  " + label;
        // Values start after 22 characters, which fits labels of up to 19 behind their two blanks.
        // A longer label still gets one blank after it and pushes its value to the right.
        l.resize(std::max<std::size_t>(l.size() + 1, 22), ' ');
        out_ += l + value + "\n";
    }
    void blank() { out_ += "\n"; }
    const std::string& text() const { return out_; }

private:
    std::string out_;
};

std::string placeText(const Header& h) {
    const std::string where = coordinatesText(h.place.latitude, h.place.longitude);
    // When the name is already the coordinate text, it is shown once instead of being repeated in
    // brackets.
    return h.place.name == where ? where : h.place.name + " (" + where + ")";
}

std::string headingOf(const Header& h, const LocalDate& date) {
    return placeText(h) + ", " + dateText(date) + ", " + h.zone;
}

std::string eventText(const DayEvents& day, int i) {
    const std::optional<Instant>& at = day.events[i];
    if (at) {
        std::string text = clockText(*at);
        // An event listed for this day may carry a neighbouring local date, such as a dusk after
        // midnight; its own date then follows the time.
        if (at->local.date.day != day.date.day || at->local.date.month != day.date.month)
            text += " (" + dateText(at->local.date) + ")";
        return text;
    }
    const bool sunEvent = i == static_cast<int>(Event::Sunrise) || i == static_cast<int>(Event::Sunset);
    // The sign of missing tells why there is no time: positive when the Sun stays too high for the
    // event, otherwise when it stays too low. For sunrise and sunset that means polar day or polar
    // night; the other events get the wording below.
    if (sunEvent) return day.missing[i] > 0 ? "none (polar day: the Sun stays up)" : "none (polar night: the Sun stays down)";
    return day.missing[i] > 0 ? "none (the Sun does not sink that far below the horizon)"
                              : "none (the Sun does not rise that close to the horizon)";
}

std::string durationText(int minutes) {
    return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

std::string signedSeconds(float seconds, const char* less, const char* more) {
    // The sign goes into the word and the number is shown without it: -75.4 with earlier and later
    // reads 75 s earlier than yesterday. Zero takes the second word.
    return fixed(std::fabs(seconds), 0) + " s " + (seconds < 0 ? less : more) + " than yesterday";
}

std::string degreesText(double value, char positive, char negative) {
    return fixed(std::fabs(value), 1) + " deg " + (value < 0 ? negative : positive);
}

// Indexed directly by facts.weekday, which must therefore be 0 to 6, with 0 for Sunday.
const char* const weekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace

std::string moonPhaseName(float lit, bool waxing) {
    // The order of the tests matters: both ends and the band from 47 to 53 percent are taken out
    // first, so the 50 in the last line only separates what is left. 60 percent and waxing gives
    // waxing gibbous; 50.5 and waning gives last quarter.
    if (lit < 3) return "new moon";
    if (lit > 97) return "full moon";
    if (lit >= 47 && lit <= 53) return waxing ? "first quarter" : "last quarter";
    return std::string(waxing ? "waxing " : "waning ") + (lit < 50 ? "crescent" : "gibbous");
}

std::string sunReport(const Header& h, const Almanac& a, Format format) {
    const DayEvents& day = a.day;
    if (format == Format::Text) {
        Lines t;
        t.heading(headingOf(h, day.date));
        for (int i = 0; i < eventCount; ++i) t.line(eventNames[i], eventText(day, i));
        t.line("daylight", durationText(day.daylightMinutes));
        t.line("sun declination", degreesText(a.facts.sky.sunDeclinationDegrees, 'N', 'S'));
        return t.text();
    }
    Fields f;
    placeFields(f, h);
    f.text("date", dateText(day.date));
    eventFieldsOf(f, day);
    f.number("sunDeclinationDegrees", a.facts.sky.sunDeclinationDegrees, 4);
    return f.as(format);
}

std::string moonReport(const Header& h, const Almanac& a, Format format) {
    const astro::SunMoonState& sky = a.facts.sky;
    // The days left are counted against a mean cycle: an age of 12 days leaves 17.53.
    const float untilNew = 29.53f - sky.moonAgeDays;
    const std::string phase = moonPhaseName(sky.moonIlluminatedPercent, sky.moonWaxing);
    if (format == Format::Text) {
        Lines t;
        t.heading(headingOf(h, a.moment.date));
        t.line("age", fixed(sky.moonAgeDays, 1) + " days of its 29.53 day cycle, " + fixed(untilNew, 1) +
                          " days until next new moon");
        t.line("phase", phase);
        t.line("illuminated", fixed(sky.moonIlluminatedPercent, 1) + "% " + (sky.moonWaxing ? "waxing" : "waning"));
        t.line("beneath the Moon", degreesText(a.moonSubLatitude, 'N', 'S') + ", " +
                                       degreesText(a.moonSubLongitude, 'E', 'W') + " at " + clockText(a.evaluated));
        return t.text();
    }
    Fields f;
    placeFields(f, h);
    f.text("date", dateText(a.moment.date));
    f.instant("evaluatedAt", a.evaluated);
    f.number("moonAgeDays", sky.moonAgeDays, 2);
    f.number("daysUntilNewMoon", untilNew, 2);
    f.text("moonPhase", phase);
    f.number("moonIlluminatedPercent", sky.moonIlluminatedPercent, 1);
    f.text("moonTrend", sky.moonWaxing ? "waxing" : "waning");
    f.number("moonSubLatitudeDegrees", a.moonSubLatitude, 2);
    f.number("moonSubLongitudeDegrees", a.moonSubLongitude, 2);
    return f.as(format);
}

std::string almanacReport(const Header& h, const Almanac& a, Format format) {
    const astro::AlmanacFacts& facts = a.facts;
    const astro::SunMoonState& sky = facts.sky;
    const DayEvents& day = a.day;
    // With no sunrise or sunset there is nothing to compare with yesterday, so this flag drops the
    // changes from the text lines and makes them null in the fields.
    const bool polar = day.polar != DayEvents::None;
    const float untilNew = 29.53f - sky.moonAgeDays;
    const char* trend = sky.moonWaxing ? "waxing" : "waning";
    const std::optional<Instant>& rise = day.events[static_cast<int>(Event::Sunrise)];
    const std::optional<Instant>& set = day.events[static_cast<int>(Event::Sunset)];
    if (format == Format::Text) {
        Lines t;
        char date[96];
        std::snprintf(date, sizeof date, "%s %s, day %d of the year", weekdays[facts.weekday],
                      dateText(day.date).c_str(), facts.dayOfYear);
        t.heading(headingOf(h, a.moment.date));
        t.line("date", date);
        t.line("julian date", fixed(facts.julianDate, 2));
        t.line("season", facts.season.seasonName + ", " + fixed(facts.season.daysToNextSeason, 1) + " " +
                             facts.season.seasonText);
        t.line("sunrise", polar ? eventText(day, static_cast<int>(Event::Sunrise))
                                : eventText(day, static_cast<int>(Event::Sunrise)) + ", " +
                                      signedSeconds(a.sunriseChangeSeconds, "earlier", "later"));
        t.line("sunset", polar ? eventText(day, static_cast<int>(Event::Sunset))
                               : eventText(day, static_cast<int>(Event::Sunset)) + ", " +
                                     signedSeconds(a.sunsetChangeSeconds, "earlier", "later"));
        t.line("daylight", polar ? (day.polar == DayEvents::Day ? "continuous daylight" : "continuous night")
                                 : durationText(day.daylightMinutes) + ", " +
                                       signedSeconds(a.daylightChangeSeconds, "less", "more"));
        t.line("sun declination", degreesText(a.sunDeclinationShown, 'N', 'S'));
        const double eot = std::fabs(sky.equationOfTimeMinutes);
        // Minutes are cut off and seconds rounded, which can give 60: 3.995 minutes leave 59.7
        // seconds, rounded to 60, and the step below turns 3 min 60 s into 4 min 0 s.
        int m = static_cast<int>(std::floor(eot)), s = static_cast<int>(std::floor((eot - m) * 60 + 0.5));
        if (s > 59) {
            s = 0;
            m += 1;
        }
        // The value is taken as sundial minus clock, so a negative one means that the clock shows
        // the later time.
        t.line("equation of time", std::to_string(m) + " min " + std::to_string(s) + " s, clock " +
                                       (sky.equationOfTimeMinutes < 0 ? "later" : "earlier") + " than sundial");
        t.line("sun distance", fixed(facts.distances.sunDistanceMiles, 0) + " miles, " +
                                   fixed(facts.distances.sunDistancePercent, 4) + "% of mean");
        t.line("moon distance", fixed(facts.distances.moonDistanceMiles, 0) + " miles, " +
                                    fixed(facts.distances.moonDistancePercent, 4) + "% of mean");
        t.line("moon age", fixed(sky.moonAgeDays, 1) + " days, " + fixed(untilNew, 1) + " days until next new moon");
        t.line("moon phase", fixed(sky.moonIlluminatedPercent, 1) + "% " + trend);
        return t.text();
    }
    Fields f;
    placeFields(f, h);
    f.text("date", dateText(day.date));
    f.instant("moment", a.instant);
    f.text("weekday", weekdays[facts.weekday]);
    f.number("dayOfYear", facts.dayOfYear, 0);
    f.number("julianDate", facts.julianDate, 5);
    f.text("season", facts.season.seasonName);
    f.number("daysToNextSeason", facts.season.daysToNextSeason, 4);
    f.text("nextSeason", facts.season.seasonText);
    f.instant("sunrise", rise);
    f.instant("sunset", set);
    f.optionalText("polar", polarText(day));
    if (polar) {
        // The keys are written in both branches and in the same order, so the columns do not
        // depend on the day. number() knows no null, which is why both lists are pushed by hand.
        f.json.emplace_back("sunriseChangeSeconds", "null");
        f.csv.push_back("");
        f.json.emplace_back("sunsetChangeSeconds", "null");
        f.csv.push_back("");
    } else {
        f.number("sunriseChangeSeconds", a.sunriseChangeSeconds, 3);
        f.number("sunsetChangeSeconds", a.sunsetChangeSeconds, 3);
    }
    f.number("daylightMinutes", day.daylightMinutes, 0);
    // Kept apart from the test above so that daylightMinutes stands before its change in the
    // output.
    if (polar) {
        f.json.emplace_back("daylightChangeSeconds", "null");
        f.csv.push_back("");
    } else {
        f.number("daylightChangeSeconds", a.daylightChangeSeconds, 3);
    }
    f.number("sunDeclinationDegrees", sky.sunDeclinationDegrees, 5);
    f.number("equationOfTimeMinutes", sky.equationOfTimeMinutes, 5);
    f.number("sunDistanceMiles", facts.distances.sunDistanceMiles, 0);
    f.number("sunDistancePercent", facts.distances.sunDistancePercent, 4);
    f.number("moonDistanceMiles", facts.distances.moonDistanceMiles, 0);
    f.number("moonDistancePercent", facts.distances.moonDistancePercent, 4);
    f.number("moonAgeDays", sky.moonAgeDays, 4);
    f.number("daysUntilNewMoon", untilNew, 4);
    f.number("moonIlluminatedPercent", sky.moonIlluminatedPercent, 4);
    f.text("moonTrend", trend);
    return f.as(format);
}

std::string monthReport(const Header& h, const std::vector<MonthDay>& days, Format format) {
    if (format == Format::Text) {
        std::string out = placeText(h) + ", " + h.zone +
                          "\n  date        sunrise  sunset   moon\n";
        for (const MonthDay& d : days) {
            char line[96];
            // Padding to seven keeps "none" as wide as the column of times, and %5.1f has room for
            // 100.0.
            std::snprintf(line, sizeof line, "  %s  %-7s  %-7s  %5.1f%%\n", dateText(d.date).c_str(),
                          d.sunrise ? clockText(*d.sunrise).c_str() : "none",
                          d.sunset ? clockText(*d.sunset).c_str() : "none", d.moonIlluminatedPercent);
            out += line;
        }
        return out;
    }
    std::string out;
    std::vector<std::string> objects;
    for (std::size_t i = 0; i < days.size(); ++i) {
        Fields f;
        // CSV has no head for facts about all the days, so each row repeats the place and the
        // zone. JSON states them once, in the head below.
        if (format == Format::Csv) {
            f.text("place", h.place.name);
            f.text("timeZone", h.zone);
        }
        f.text("date", dateText(days[i].date));
        f.instant("sunrise", days[i].sunrise);
        f.instant("sunset", days[i].sunset);
        f.number("moonIlluminatedPercent", days[i].moonIlluminatedPercent, 1);
        if (format == Format::Csv) {
            // The header comes from the first day, so each day must add the same fields in the
            // same order. With no days the CSV is empty, without even a header.
            if (i == 0) out += f.header();
            out += f.row();
        } else {
            objects.push_back(f.object("    "));
        }
    }
    if (format == Format::Csv) return out;
    // The head is a finished object that is opened again: once its last two characters are gone,
    // days can follow as one more member, and the braces are closed by hand at the end.
    Fields head;
    placeFields(head, h);
    std::string json = head.object();
    json.resize(json.size() - 2);   // the line end and the closing brace
    json += ",\n  \"days\": [";
    // The separator goes before each object but the first, so no comma trails; with no days the
    // array is empty.
    for (std::size_t i = 0; i < objects.size(); ++i) json += (i ? ",\n    " : "\n    ") + objects[i];
    return json + "\n  ]\n}\n";
}

}  // namespace tellura::almanaccli
