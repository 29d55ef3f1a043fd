#include "core/settings.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/datafile.h"
#include "core/newfile.h"
#include "core/numbertext.h"
#include "core/picture.h"
#include "core/printable.h"
#include "core/stop.h"

// How damaged files are met. Both files ship with the installation and are
// only ever written by the program, so anything unexpected in them is
// damage, and the program stops with a message naming the file instead of
// guessing a value:
// - a missing file, or one that cannot be read;
// - a file with no record at all (empty, or only blank lines);
// - a file that ends in the middle of a record or list;
// - a field holding text (or nothing) where a number belongs, or a number
//   outside what its field can hold (a 16-bit field above 32767, a single
//   beyond its range, infinities);
// - a highlighted-places count above 10 or below 0, a comment longer than
//   the 15 characters the screens have room for;
// - a value outside the range the entry screens keep it in (see
//   checkRanges): the map, clock and astronomy code convert these values to
//   pixels and loop on them, so one no screen can produce is damage too.
// Nothing is changed in memory until a whole file has been read.

namespace tellura {

namespace {

constexpr std::size_t maxCommentLength = 15;

// No settings file is longer than a few hundred bytes.
constexpr std::size_t maxFileBytes = 64 * 1024;

// ---------------------------------------------------------------------------
// Reading: fields separated by commas or line ends.

// What is wrong with a text the reader refuses; the loader names the file
// as damaged, the saver refuses to write it.
struct Refused {
    std::string what;
};

class FieldReader {
public:
    explicit FieldReader(std::string text) : text_(std::move(text)) {
        // A DOS end-of-file mark ends the text.
        if (auto mark = text_.find('\x1a'); mark != std::string::npos) text_.resize(mark);
    }

    // True when only blanks and line ends remain.
    bool atEnd() const {
        for (std::size_t i = pos_; i < text_.size(); ++i)
            if (!isBlank(text_[i]) && !isLineEnd(text_[i])) return false;
        return true;
    }

    // Skips the rest of the current line, including its line end.
    void passLineEnd() {
        while (pos_ < text_.size() && !isLineEnd(text_[pos_])) ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    }

    // The next field's text: quotes removed from a quoted text, blanks
    // around an unquoted one removed.
    std::string field(const char* what) {
        // Line ends before a field only separate it from the one before.
        while (pos_ < text_.size() && (isBlank(text_[pos_]) || isLineEnd(text_[pos_]))) ++pos_;
        if (pos_ >= text_.size()) fail(std::string("the file ends before ") + what + ".");
        std::string out;
        if (text_[pos_] == '"') {
            // The closing quote is the one followed (after blanks) by a
            // separator, so a stray quote inside a comment does no harm.
            std::size_t i = pos_ + 1;
            std::optional<std::size_t> close;
            for (; i < text_.size() && !isLineEnd(text_[i]); ++i) {
                if (text_[i] != '"') continue;
                std::size_t j = i + 1;
                while (j < text_.size() && isBlank(text_[j])) ++j;
                if (j >= text_.size() || text_[j] == ',' || isLineEnd(text_[j])) {
                    close = i;
                    break;
                }
            }
            if (!close) fail(std::string(what) + " has no closing quote.");
            out = text_.substr(pos_ + 1, *close - pos_ - 1);
            pos_ = *close + 1;
            while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
        } else {
            std::size_t start = pos_;
            while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(text_[pos_])) ++pos_;
            out = text_.substr(start, pos_ - start);
            while (!out.empty() && isBlank(out.back())) out.pop_back();
        }
        if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
        return out;
    }

    double number(const char* what) {
        std::string text = field(what);
        bool tooLarge = false;
        std::optional<double> value = parseDecimal(text, &tooLarge);
        if (tooLarge) fail(std::string(what) + " is too large for its field.");
        if (!value) fail(std::string(what) + " holds \"" + printableText(text) + "\", which is not a number.");
        return *value;
    }

    float single(const char* what) {
        double value = number(what);
        if (std::fabs(value) > FLT_MAX) fail(std::string(what) + " is too large for its field.");
        return static_cast<float>(value);
    }

    std::int16_t whole(const char* what) {
        double value = std::nearbyint(number(what));
        if (value < -32768 || value > 32767) fail(std::string(what) + " is too large for its field.");
        return static_cast<std::int16_t>(value);
    }

    // `what` may end in a full stop; the stop message adds its own.
    [[noreturn]] void fail(std::string what) const {
        if (!what.empty() && what.back() == '.') what.pop_back();
        throw Refused{std::move(what)};
    }

private:
    static bool isBlank(char c) { return c == ' ' || c == '\t'; }
    static bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

    std::string text_;
    std::size_t pos_ = 0;
};

std::string readWholeFile(const char* fileName) { return readDataFile(fileName, maxFileBytes); }

const char* const fieldNames[16] = {
    "field 1 (time zone)",         "field 2 (latitude)",
    "field 3 (longitude)",         "field 4 (latitude degrees)",
    "field 5 (latitude minutes)",  "field 6 (longitude degrees)",
    "field 7 (longitude minutes)", "field 8 (daylight saving)",
    "field 9 (clock offset)",      "field 10 (brightness)",
    "field 11 (zone lines)",       "field 12 (analemma)",
    "field 13 (mouse readout)",    "field 14 (map number)",
    "field 15 (city dots)",        "field 16 (return target)",
};

// The return target's text in the file.
const char* returnTargetText(ReturnTarget target) {
    switch (target) {
    case ReturnTarget::Main: return "MAIN";
    case ReturnTarget::Change: return "CHANGE";
    case ReturnTarget::None: break;
    }
    return "NONE";
}

std::optional<ReturnTarget> returnTargetOf(std::string_view text) {
    for (ReturnTarget target : {ReturnTarget::None, ReturnTarget::Main, ReturnTarget::Change})
        if (text == returnTargetText(target)) return target;
    return std::nullopt;
}

// Reads one record; TLV35's return target is left as its text in
// `targetText`, for checkRanges to judge after the other fields.
void readRecord(FieldReader& in, Edition edition, PresentSettings& s, std::string& targetText) {
    s.timeZone = in.single(fieldNames[0]);
    s.latitude = in.single(fieldNames[1]);
    s.longitude = in.single(fieldNames[2]);
    s.latDegrees = in.single(fieldNames[3]);
    s.latMinutes = in.single(fieldNames[4]);
    s.lonDegrees = in.single(fieldNames[5]);
    s.lonMinutes = in.single(fieldNames[6]);
    s.daylightSaving = in.single(fieldNames[7]);
    s.clockOffsetDays = in.number(fieldNames[8]);
    if (edition == Edition::VGA) {
        s.brightness = in.whole(fieldNames[9]);
        s.showZoneLines = in.whole(fieldNames[10]);
        s.showAnalemma = in.whole(fieldNames[11]);
        s.mouseReadout = in.whole(fieldNames[12]);
        s.mapNumber = in.whole(fieldNames[13]);
        s.showCities = in.whole(fieldNames[14]);
        targetText = in.field(fieldNames[15]);
    }
}

// ---------------------------------------------------------------------------
// Ranges. Each check names the field by its meaning and says its range.

// The clock offset: the date screen takes years 0 to 3000, and so do the
// clocks `--at` and the runner's `--clock` set, so an offset lies between
// 0000-01-01 on a clock at the end of 3000 and the end of 3000 on a clock
// at the start of the year 0 (Julian dates 1721057.5 and 2817152.5). The
// program checks it again at start against the clock it runs on.
constexpr double minClockOffsetDays = -1096095;
constexpr double maxClockOffsetDays = 1096095;

std::string shown(double value) { return fileNumber(value); }
std::string shown(float value) { return fileNumber(value); }

void checkWithin(FieldReader& in, const std::string& what, float value, float low, float high) {
    if (!(value >= low && value <= high))
        in.fail(what + " " + shown(value) + " is outside " + shown(low) + " to " + shown(high) + ".");
}

// Ranges that stop short of their upper end (zone 24 is zone 0, minute 60
// the next degree) are shown as the last value the screens take.
void checkBelow(FieldReader& in, const std::string& what, float value, float high, const char* shownHigh) {
    if (!(value >= 0 && value < high))
        in.fail(what + " " + shown(value) + " is outside 0 to " + shownHigh + ".");
}

template <typename T>
void checkSwitch(FieldReader& in, const std::string& what, T value) {
    if (value != 0 && value != 1) in.fail(what + " " + shown(float(value)) + " is not 0 or 1.");
}

// The decimal form and the degrees and minutes it was made from must tell
// the same position to within a minute. Degrees of 0 carry no sign (the
// file writes -0 as 0), so then either hemisphere agrees.
void checkAgrees(FieldReader& in, const char* what, float decimal, float degrees, float minutes) {
    const double fromParts = std::fabs(double(degrees)) + double(minutes) / 60;
    const double magnitude = degrees == 0 ? std::fabs(double(decimal))
                             : std::signbit(degrees) ? -double(decimal) : double(decimal);
    if (!(std::fabs(magnitude - fromParts) <= 1.0 / 60 + 1e-4))
        in.fail(std::string(what) + " " + shown(decimal) + " disagrees with its degrees and minutes " +
                shown(degrees) + " " + shown(minutes) + " by more than a minute.");
}

void checkRanges(FieldReader& in, Edition edition, PresentSettings& s, const std::string& targetText) {
    checkBelow(in, "time zone", s.timeZone, 24, "23.99");
    checkWithin(in, "latitude", s.latitude, -90, 90);
    checkWithin(in, "longitude", s.longitude, -180, 180);
    checkWithin(in, "latitude degrees", s.latDegrees, -90, 90);
    checkBelow(in, "latitude minutes", s.latMinutes, 60, "59.99");
    checkWithin(in, "longitude degrees", s.lonDegrees, -180, 180);
    checkBelow(in, "longitude minutes", s.lonMinutes, 60, "59.99");
    checkAgrees(in, "latitude", s.latitude, s.latDegrees, s.latMinutes);
    checkAgrees(in, "longitude", s.longitude, s.lonDegrees, s.lonMinutes);
    checkSwitch(in, "daylight saving", s.daylightSaving);
    if (!(s.clockOffsetDays >= minClockOffsetDays && s.clockOffsetDays <= maxClockOffsetDays))
        in.fail("clock offset " + shown(s.clockOffsetDays) + " days is outside " +
                shown(minClockOffsetDays) + " to " + shown(maxClockOffsetDays) +
                " (dates of the years 0 to 3000).");
    if (edition != Edition::VGA) return;
    checkWithin(in, "brightness", s.brightness, 1, 15);
    checkSwitch(in, "zone lines switch", s.showZoneLines);
    checkSwitch(in, "analemma switch", s.showAnalemma);
    checkSwitch(in, "mouse readout switch", s.mouseReadout);
    checkWithin(in, "map number", s.mapNumber, 1, 3);
    checkSwitch(in, "city dots switch", s.showCities);
    const std::optional<ReturnTarget> target = returnTargetOf(targetText);
    if (!target) in.fail("return target \"" + printableText(targetText, 20) + "\" is not NONE, MAIN or CHANGE.");
    s.returnTarget = *target;
}

std::string commentAsStored(Edition edition, std::string comment) {
    if (edition == Edition::VGA && comment.size() < maxCommentLength) comment.resize(maxCommentLength, ' ');
    return comment;
}

HighlightedLocation emptySlot(Edition edition) {
    HighlightedLocation slot;
    slot.comment = commentAsStored(edition, "");
    return slot;
}

// ---------------------------------------------------------------------------
// Writing: new files beside the old ones, renamed over them when complete,
// all under a lock that other instances on the same files take too (see
// core/newfile.h).

std::string sameFileText(const char* other) {
    return std::string("it is the same file as ") + other +
           " (one is a link to the other), and the settings and the places each need a file of their own";
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

void parseSettings(Edition edition, std::string text, PresentSettings& settings) {
    FieldReader in(std::move(text));
    if (in.atEnd()) in.fail("it holds no settings record.");
    PresentSettings loaded = settings;
    // Every record in the file is read; the last one stands.
    while (!in.atEnd()) {
        std::string targetText;
        readRecord(in, edition, loaded, targetText);
        checkRanges(in, edition, loaded, targetText);
        in.passLineEnd();
    }
    settings = loaded;
}

void parsePlaces(Edition edition, std::string text, HighlightedLocations& places) {
    FieldReader in(std::move(text));
    HighlightedLocations loaded;
    loaded.entries.fill(emptySlot(edition));
    loaded.count = in.whole("the count of places");
    if (loaded.count < 0 || loaded.count > HighlightedLocations::Capacity)
        in.fail("it counts " + std::to_string(loaded.count) +
                " places; the list holds 0 to 10.");
    for (int i = 0; i < loaded.count; ++i) {
        HighlightedLocation& place = loaded.entries[static_cast<std::size_t>(i)];
        const std::string which = "place " + std::to_string(i + 1);
        place.latitude = in.single((which + " latitude").c_str());
        place.longitude = in.single((which + " longitude").c_str());
        checkWithin(in, which + " latitude", place.latitude, -90, 90);
        checkWithin(in, which + " longitude", place.longitude, -180, 180);
        std::string comment = in.field((which + " comment").c_str());
        if (comment.size() > maxCommentLength)
            in.fail(which + " has a comment of " + std::to_string(comment.size()) +
                    " characters; comments hold at most 15.");
        place.comment = commentAsStored(edition, std::move(comment));
    }
    places = loaded;
}

}  // namespace

double localHoursAheadOfUniversal(const PresentSettings& s) {
    // The same signed zone as the engine's zone offset.
    float west = s.timeZone;
    if (s.timeZone > 12.0f) west = s.timeZone - 24.0f;
    if (s.timeZone == 12.0f) west = s.longitude >= 0.0f ? 12.0f : -12.0f;
    return static_cast<double>(s.daylightSaving) - static_cast<double>(west);
}

std::string stdDstLabel(const PresentSettings& settings) {
    return settings.daylightSaving == 1 ? "DAYLIGHT SAVINGS" : "STANDARD";
}

const char* settingsFileName(Edition edition) {
    return edition == Edition::VGA ? "TLV35.DAT" : "TLC35.DAT";
}

const char* highlightsFileName(Edition edition) {
    return edition == Edition::VGA ? "HLITEV35.DAT" : "HLITEC35.DAT";
}

std::string settingsRecord(Edition edition, const PresentSettings& s) {
    std::string line = fileNumber(s.timeZone) + "," + fileNumber(s.latitude) + "," +
                       fileNumber(s.longitude) + "," + fileNumber(s.latDegrees) + "," +
                       fileNumber(s.latMinutes) + "," + fileNumber(s.lonDegrees) + "," +
                       fileNumber(s.lonMinutes) + "," + fileNumber(s.daylightSaving) + "," +
                       fileNumber(s.clockOffsetDays);
    if (edition == Edition::VGA) {
        for (std::int16_t value : {s.brightness, s.showZoneLines, s.showAnalemma, s.mouseReadout,
                                   s.mapNumber, s.showCities})
            line.append(",").append(std::to_string(value));
        line.append(",").append(quoted(returnTargetText(s.returnTarget)));
    }
    return line + "\r\n";
}

std::string highlightsText(Edition edition, const HighlightedLocations& places) {
    const int count = std::max(0, std::min<int>(places.count, HighlightedLocations::Capacity));
    std::string text = std::to_string(count) + "\r\n";
    for (int i = 0; i < count; ++i) {
        const HighlightedLocation& place = places.entries[static_cast<std::size_t>(i)];
        text += fileNumber(place.latitude) + "," + fileNumber(place.longitude) + "," +
                quoted(commentAsStored(edition, place.comment)) + "\r\n";
    }
    return text;
}

void loadPresentSettings(Edition edition, PresentSettings& settings,
                         HighlightedLocations& places) {
    // Nothing changes in memory until both files have been read.
    auto read = [](const char* name, auto&& parse) {
        std::string text = readWholeFile(name);
        try {
            parse(std::move(text));
        } catch (const Refused& refused) {
            damagedFileStop(name, "the file is damaged: " + refused.what);
        }
    };
    // Read under the lock of the pair, so that a save by another instance
    // is seen whole or not at all.
    PairLock lock(lockFileFor(settingsFileName(edition)), false);
    if (sameFile(settingsFileName(edition), highlightsFileName(edition)))
        damagedFileStop(highlightsFileName(edition), sameFileText(settingsFileName(edition)));
    PresentSettings loadedSettings = settings;
    HighlightedLocations loadedPlaces;
    read(settingsFileName(edition), [&](std::string text) { parseSettings(edition, std::move(text), loadedSettings); });
    read(highlightsFileName(edition), [&](std::string text) { parsePlaces(edition, std::move(text), loadedPlaces); });
    settings = loadedSettings;
    places = loadedPlaces;
}

void savePresentSettings(Edition edition, const PresentSettings& settings,
                         const HighlightedLocations& places) {
    // One save: both new files are written completely before either
    // replaces its old file, all under the lock of the pair.
    NewFile settingsFile(settingsFileName(edition));
    NewFile placesFile(highlightsFileName(edition));
    const std::string settingsText = settingsRecord(edition, settings);
    const std::string placesText = highlightsText(edition, places);
    const std::string unchanged =
        std::string(settingsFile.name) + " and " + placesFile.name + " still hold the previous settings";
    auto failed = [&](const NewFile& file, const std::string& what, int error, const char* advice) {
        fatalStop(fileStopText(file.name,
                               "the settings could not be saved" + what +
                                   (error ? std::string(" (") + std::strerror(error) + ")" : std::string()) + "; " +
                                   unchanged,
                               advice));
    };
    // A file the next start would refuse is not written: the old one stays.
    const NewFile* checking = &settingsFile;
    try {
        PresentSettings readBack;
        parseSettings(edition, settingsText, readBack);
        checking = &placesFile;
        HighlightedLocations placesBack;
        parsePlaces(edition, placesText, placesBack);
    } catch (const Refused& refused) {
        failed(*checking, ", as the new file would not read back: " + refused.what, 0,
               "This is a fault of the program; please report it.");
    }

    PairLock lock(lockFileFor(settingsFile.name), true);
    if (lock.state() == PairLock::Busy)
        failed(settingsFile,
               ": another program has held " + lockFileFor(settingsFile.name).filename().string() + " for " +
                   std::to_string(lockWaitMilliseconds / 1000) + " seconds",
               0, "Close the other TELLURA working in this directory, then start the program again.");
    // Writing one file would replace the other.
    if (sameFile(settingsFile.name, placesFile.name))
        failed(placesFile, ": " + sameFileText(settingsFile.name), 0, restoreAdviceFor(placesFile.name).c_str());
    if (lock.state() == PairLock::Held) {
        sweepLeftovers(settingsFile.file.target());
        sweepLeftovers(placesFile.file.target());
    }

    if (int error = writeNewFile(settingsFile, settingsText))
        failed(settingsFile, ": a new file cannot be written", error, saveAdvice);
    if (int error = writeNewFile(placesFile, placesText)) {
        settingsFile.file.discard();
        failed(placesFile, ": a new file cannot be written", error, saveAdvice);
    }
    if (int error = settingsFile.file.replace()) {
        settingsFile.file.discard();
        placesFile.file.discard();
        failed(settingsFile, ": the new file cannot replace the old one", error, saveAdvice);
    }
    if (int error = placesFile.file.replace()) {
        placesFile.file.discard();
        fatalStop(fileStopText(
            placesFile.name,
            std::string("the settings were saved only in part: the new places cannot replace the old "
                        "file (") +
                std::strerror(error) + "), so " + settingsFile.name + " holds the new settings but " +
                placesFile.name + " still holds the previous places",
            saveAdvice));
    }
}

}  // namespace tellura
