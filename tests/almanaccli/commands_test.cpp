// tellura's almanac subcommands as a user runs them: the JSON against the
// almanac page of the same settings, the day's events in polar day and
// night, across the date line and the calendar change, next and wait, and
// every usage error.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../screens/fixture.h"
#include "core/credits.h"
#include "core/picture.h"
#include "screens/screens.h"

namespace tellura::testing {
namespace {

// Runs the built program through the shell and checks its exit status and what it writes to
// standard output and standard error. A call goes from quoted arguments to a command line, both
// streams land in files of a scratch directory, and these are read back into a Result, from which
// single JSON fields are picked as text or numbers. One suite also draws the almanac page in this
// process and compares it with the JSON; the others hold the output against fixed values or the
// system clock. Runs share one home directory and its two output files, so they must go one after
// another.
struct Result {
    int status = -1;
    std::string out, err;
};

// Single quotes keep the shell from reading anything inside them, but a single quote cannot stand
// there itself. Each one closes the string, adds an escaped quote and opens it again, so it's
// becomes 'it'\''s'. An empty argument becomes '' and still counts as a word.
std::string quotedArg(const std::string& a) {
    std::string q = "'";
    for (char c : a) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A file that is missing or cannot be opened gives an empty string, not an error. The SIGTERM test
// relies on this while it polls for a file that is not there yet.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs tellura with the arguments; the per-user directory is a scratch one.
Result tellura(const std::vector<std::string>& args) {
    // Static, so one directory serves all the runs of this process and each run overwrites the out
    // and err files of the one before. The streams are therefore read into the Result before
    // returning. XDG_DATA_HOME is set empty so that the caller's own value does not reach the
    // program.
    static ScratchDir home;
    std::string command = "env HOME=" + quotedArg(home.path().string()) + " XDG_DATA_HOME= " TELLURA_TELLURA;
    // Each argument is quoted by itself, so a name with a space such as SÃO PAULO arrives as one
    // word. With no arguments the program runs bare, which the usage cases need.
    for (const std::string& a : args) command.append(" ").append(quotedArg(a));
    const std::string out = (home.path() / "out").string(), err = (home.path() / "err").string();
    const int raw = std::system((command + " >" + out + " 2>" + err).c_str());
    Result r;
    // A shell that did not exit by itself leaves -1, which no test expects, so it cannot pass for
    // a normal exit status.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

// The text of a field of a flat JSON object: the string without its
// quotes, a number as written, "null".
std::string field(const std::string& json, const std::string& key) {
    // The key is looked for with its quotes, the colon and exactly one space, and the first match
    // wins. A missing key gives a text naming it, which then shows up in the failing comparison.
    const std::size_t at = json.find("\"" + key + "\": ");
    if (at == std::string::npos) return "(missing " + key + ")";
    // The 4 stands for the two quotes, the colon and the space: for polar the value begins 5 + 4 =
    // 9 characters after the opening quote of the key.
    std::size_t begin = at + key.size() + 4;
    // A string runs to the next quote and escapes are not decoded, so this suits only values
    // without a quote inside. A number or null runs to the comma or, for the last field, to the
    // line end.
    if (json[begin] == '"') return json.substr(begin + 1, json.find('"', begin + 1) - begin - 1);
    return json.substr(begin, json.find_first_of(",\n", begin) - begin);
}
// A field that is null or missing makes std::stod throw, which ends the test as a failure, so
// fields that may be null must be checked with field first.
double number(const std::string& json, const std::string& key) { return std::stod(field(json, key)); }

// ---------------------------------------------------------------------------
// The JSON of `almanac` holds what the almanac page shows for the settings a
// user of the screens would set for that place and zone.

struct PageCase {
    const char* what;
    double latitude, longitude;   // north and east positive
    const char* zone;
    // Standard time in hours west of Greenwich, counted round to 24, with the summer hour kept
    // apart. New York is 5, Tokyo at UTC+9 is 24 - 9 = 15 and Kolkata at UTC+5:30 is 18.5. These
    // must agree with the named zone on the case's date, or the page and the JSON show different
    // clock times.
    float timeZone, daylightSaving;   // as the screens hold them
    int year, month, day, hour, minute;
};

// The cases cover both hemispheres, both sides of Greenwich, summer time on and off, a half-hour
// zone, polar day and night, a Julian date and year 0. A new case needs the standard zone and
// summer hour that its named zone has on that date.
const PageCase pageCases[] = {
    {"Cleveland in summer", 41.5, -81.7, "America/New_York", 5, 1, 1994, 6, 21, 12, 0},
    {"Cleveland in winter", 41.5, -81.7, "America/New_York", 5, 0, 2027, 1, 15, 8, 30},
    {"Tokyo", 35.683333, 139.7, "Asia/Tokyo", 15, 0, 2026, 12, 26, 18, 45},
    {"Sydney in its summer", -33.866667, 151.2, "Australia/Sydney", 14, 1, 2027, 1, 10, 6, 10},
    {"Kolkata, half an hour", 22.566667, 88.366667, "Asia/Kolkata", 18.5f, 0, 2025, 3, 20, 23, 50},
    {"Auckland by the date line", -36.85, 174.766667, "Pacific/Auckland", 12, 1, 2026, 2, 1, 0, 5},
    {"Honolulu", 21.3, -157.85, "Pacific/Honolulu", 10, 0, 2000, 1, 1, 0, 0},
    {"Tromso in polar day", 69.65, 18.95, "Europe/Oslo", 23, 1, 2026, 6, 21, 12, 0},
    {"Tromso in polar night", 69.65, 18.95, "Europe/Oslo", 23, 0, 2026, 12, 21, 12, 0},
    {"Greenwich in 1500 (Julian calendar)", 51.48, 0, "UTC", 0, 0, 1500, 3, 1, 12, 0},
    {"year 0", 30, 31, "UTC", 0, 0, 0, 1, 1, 12, 0},
};

class AlmanacPage : public ScreenTest {};

// For each case the program runs first, then the page is drawn for the same place, zone and
// minute, and the JSON values are looked for on the screen. SCOPED_TRACE adds the case's name to
// failures, as the checks themselves do not carry it.
TEST_F(AlmanacPage, JsonHoldsThePageValues) {
    for (const PageCase& c : pageCases) {
        SCOPED_TRACE(c.what);
        char date[32];
        // Four digits for the year are needed for the early dates: year 0 is written
        // 0000-01-01T12:00.
        std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d", c.year, c.month, c.day, c.hour, c.minute);
        const Result r = tellura({"almanac", "--lat", std::to_string(c.latitude), "--lon", std::to_string(c.longitude),
                                  "--tz", c.zone, "--date", date, "--format", "json"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string& j = r.out;

        // The coordinates go through the same six-decimal text that the program was given, and
        // only then to float, so both sides start from the same number. The longitude changes sign
        // because the settings count west as positive: -81.7 becomes 81.7.
        session.settings.latitude = static_cast<float>(std::stod(std::to_string(c.latitude)));
        session.settings.longitude = -static_cast<float>(std::stod(std::to_string(c.longitude)));
        session.settings.timeZone = c.timeZone;
        session.settings.daylightSaving = c.daylightSaving;
        // The seconds are 0 because the date passed to the program stops at the minute; other
        // seconds would set the two instants apart.
        headless_.setClock(c.year, c.month, c.day, c.hour, c.minute, 0);
        screens::drawAlmanac(session);

        // Values are put through a picture with the page's digits before the search, so the JSON
        // may carry more decimals than the screen. Agreement is tested only to the precision that
        // the page shows.
        EXPECT_TRUE(screenHas(formatPicture("########.##", {number(j, "julianDate")}))) << j << screen();
        EXPECT_NE(row(4).find(field(j, "weekday") + ","), std::string::npos) << j << screen();
        EXPECT_NE(row(4).find(formatPicture(", the ###", {static_cast<std::int16_t>(number(j, "dayOfYear"))})),
                  std::string::npos)
            << j << screen();
        EXPECT_TRUE(screenHas(field(j, "season"))) << screen();
        EXPECT_TRUE(screenHas(formatPicture("##.# &", {static_cast<float>(number(j, "daysToNextSeason")),
                                                      field(j, "nextSeason")})))
            << j << screen();
        const double declination = number(j, "sunDeclinationDegrees");
        // Rounded to a tenth by floor(x * 10 + 0.5) before formatting, which also works below
        // zero: -23.44 gives floor(-233.9) = -234 and so -23.4.
        EXPECT_TRUE(screenHas(formatPicture("+##.# &", {std::floor(static_cast<float>(declination) * 10 + 0.5f) * 0.1f,
                                                       "degrees"})))
            << j << screen();
        EXPECT_TRUE(screenHas(formatPicture("#########, &", {number(j, "sunDistanceMiles"), "miles"}))) << screen();
        EXPECT_TRUE(screenHas(formatPicture("#######, &", {number(j, "moonDistanceMiles"), "miles"}))) << screen();
        EXPECT_TRUE(screenHas(formatPicture("##.# &", {static_cast<float>(number(j, "moonAgeDays")),
                                                      "days of its 29.53 day cycle"})))
            << j << screen();
        EXPECT_TRUE(screenHas(formatPicture("###.#& &", {static_cast<float>(number(j, "moonIlluminatedPercent")), "%",
                                                        field(j, "moonTrend")})))
            << j << screen();
        // The sign is dropped, so only the size of the equation of time is compared here.
        const double eot = std::fabs(number(j, "equationOfTimeMinutes"));
        // Seconds are rounded after the whole minutes are taken off, so they can reach 60 and must
        // carry. For 3.995 minutes, m is 3 and s is floor(59.7 + 0.5) = 60, which becomes 4 min 0
        // sec.
        double m = std::floor(eot), s = std::floor((eot - m) * 60 + 0.5);
        if (s > 59) s = 0, m += 1;
        EXPECT_TRUE(screenHas(formatPicture("## & ## &", {m, "min", s, "sec"}))) << j << screen();

        // A polar value of null means that the Sun both rises and sets that day, so only then are
        // there times to cut out of the strings.
        if (field(j, "polar") == "null") {
            // In a time such as 2027-01-01T18:05:00+00:00 the hour and minute are the five
            // characters from position 11.
            const std::string rise = field(j, "sunrise").substr(11, 5), set = field(j, "sunset").substr(11, 5);
            // The sunset is looked for on a 12-hour clock, while the sunrise is compared as the
            // JSON gives it. The remainder turns 20:57 into 08:57, and a remainder of 0, from hour
            // 0 or 12, has to be written as 12.
            int setHour = std::stoi(set.substr(0, 2)) % 12;
            if (setHour == 0) setHour = 12;
            char set12[8];
            std::snprintf(set12, sizeof set12, "%02d:%s", setHour, set.substr(3).c_str());
            EXPECT_TRUE(screenHas("SUNRISE:          " + rise)) << j << screen();
            EXPECT_TRUE(screenHas(std::string("SUNSET:          ") + set12)) << j << screen();
            const int daylight = static_cast<int>(number(j, "daylightMinutes"));
            EXPECT_TRUE(screenHas(formatPicture("## & ## &", {daylight / 60, "hours", daylight % 60, "minutes"})))
                << j << screen();
            // The sign chooses the words and the size gives the number, so -58 reads as 58 seconds
            // earlier. A change of exactly 0 counts as later.
            EXPECT_TRUE(screenHas(formatPicture("#### &", {std::fabs(static_cast<float>(number(j, "sunriseChangeSeconds"))),
                                                          number(j, "sunriseChangeSeconds") < 0 ? "seconds earlier than yesterday"
                                                                                                 : "seconds later than yesterday"})))
                << j << screen();
        } else {
            EXPECT_TRUE(screenHas(field(j, "polar") == "day" ? "Continuous daylight" : "Continuous night")) << j << screen();
            EXPECT_EQ(field(j, "sunrise"), "null");
        }
    }
}

// ---------------------------------------------------------------------------

TEST(SunCommand, PolarDayAndNightSayNoneAndNull) {
    // At 78 degrees north the Sun stays up all day in June: rise, set and civil dusk are null and
    // daylight is the full 1440 minutes, but noon still has a time.
    const Result day = tellura({"sun", "--lat", "78.22", "--lon", "15.65", "--tz", "UTC", "--date", "2027-06-21",
                                "--format", "json"});
    ASSERT_EQ(day.status, 0) << day.err;
    EXPECT_EQ(field(day.out, "sunrise"), "null");
    EXPECT_EQ(field(day.out, "civilDusk"), "null");
    EXPECT_EQ(field(day.out, "polar"), "day");
    EXPECT_EQ(field(day.out, "daylightMinutes"), "1440");
    EXPECT_NE(field(day.out, "noon"), "null");
    const Result night = tellura({"sun", "--lat", "78.22", "--lon", "15.65", "--tz", "UTC", "--date", "2027-12-21"});
    ASSERT_EQ(night.status, 0) << night.err;
    EXPECT_NE(night.out.find("polar night"), std::string::npos) << night.out;
    // At noon the Sun is about 11 degrees down there: nautical and
    // astronomical twilight still happen.
    EXPECT_EQ(night.out.find("nautical-dawn       none"), std::string::npos) << night.out;
    // This also pins the column layout. The names are padded to 20 characters, so the search
    // above, which expects no match, cannot pass merely because the spacing changed.
    EXPECT_NE(night.out.find("civil-dawn          none"), std::string::npos) << night.out;
}

// Across the date line the same instant is a day apart; each place's
// events are on its own local date with its own offset.
TEST(SunCommand, DateLine) {
    // The two places lie about a degree apart, but their clocks differ by 24 hours, +13:00 against
    // -11:00. Asking for the same calendar date therefore asks for two instants a day apart.
    const Result east = tellura({"sun", "--lat", "-13.83", "--lon", "-171.75", "--tz", "Pacific/Apia", "--date",
                                 "2027-02-01", "--format", "json"});
    const Result west = tellura({"sun", "--lat", "-14.28", "--lon", "-170.70", "--tz", "Pacific/Pago_Pago", "--date",
                                 "2027-02-01", "--format", "json"});
    ASSERT_EQ(east.status, 0) << east.err;
    ASSERT_EQ(west.status, 0) << west.err;
    EXPECT_EQ(field(east.out, "sunrise").substr(0, 10), "2027-02-01");
    // The date and time take 19 characters, so what follows from there is the offset alone.
    EXPECT_EQ(field(east.out, "sunrise").substr(19), "+13:00");
    EXPECT_EQ(field(west.out, "sunrise").substr(19), "-11:00");
    // Both rise a little after six by their clocks, a day apart in time.
    EXPECT_EQ(field(east.out, "sunrise").substr(11, 2), "06");
    EXPECT_EQ(field(west.out, "sunrise").substr(11, 2), "06");
}

// 4 October 1582 (Julian) is followed by 15 October (Gregorian).
TEST(AlmanacCommand, CalendarChange) {
    // No clock time is given, so a difference of exactly 1.0 also requires the same time of day
    // for both dates. The weekday runs on from Thursday to Friday although ten dates are skipped.
    const Result before = tellura({"almanac", "--lat", "41.9", "--lon", "12.5", "--tz", "UTC", "--date", "1582-10-04",
                                   "--format", "json"});
    const Result after = tellura({"almanac", "--lat", "41.9", "--lon", "12.5", "--tz", "UTC", "--date", "1582-10-15",
                                  "--format", "json"});
    ASSERT_EQ(before.status, 0) << before.err;
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_DOUBLE_EQ(number(after.out, "julianDate") - number(before.out, "julianDate"), 1.0);
    EXPECT_EQ(field(before.out, "weekday"), "Thursday");
    EXPECT_EQ(field(after.out, "weekday"), "Friday");
    EXPECT_EQ(field(after.out, "sunrise").substr(0, 10), "1582-10-15");
}

TEST(MonthCommand, CsvHasAHeaderAndARowADay) {
    // 1500 divides by 4 but not by 400, so February has 29 days in the Julian calendar and would
    // have 28 in the Gregorian one.
    const Result leap = tellura({"month", "--lat", "41.5", "--lon", "-81.7", "--tz", "UTC", "--month", "1500-02",
                                 "--format", "csv"});
    ASSERT_EQ(leap.status, 0) << leap.err;
    std::istringstream lines(leap.out);
    std::string header, line;
    std::getline(lines, header);
    EXPECT_EQ(header, "place,timeZone,date,sunrise,sunset,moonIlluminatedPercent");
    int rows = 0;
    while (std::getline(lines, line)) ++rows;
    EXPECT_EQ(rows, 29);   // a Julian leap year
    // A year without a month gives all its days. The count of line ends is 365 rows and the
    // header, 366, so the last row must end its line too.
    const Result year = tellura({"month", "--lat", "41.5", "--lon", "-81.7", "--tz", "UTC", "--month", "2027",
                                 "--format", "csv"});
    ASSERT_EQ(year.status, 0);
    EXPECT_EQ(std::count(year.out.begin(), year.out.end(), '\n'), 366);
}

TEST(PlaceNames, CaseAccentsAndAmbiguity) {
    const std::string data = TELLURA_DATA_DIR;
    // Each search has a result of its own kind: capitals and accents are matched to the plain
    // name, two separate words are taken together as one place and country, and a name found in
    // two countries is refused with both listed.
    const Result accents = tellura({"sun", "SÃO PAULO", "--dir", data, "--tz", "UTC", "--format", "json"});
    ASSERT_EQ(accents.status, 0) << accents.err;
    EXPECT_EQ(field(accents.out, "place"), "Sao Paulo, Brazil");
    const Result country = tellura({"sun", "paris,", "france", "--dir", data, "--tz", "UTC", "--format", "json"});
    ASSERT_EQ(country.status, 0) << country.err;
    EXPECT_EQ(field(country.out, "place"), "Paris, France");
    const Result ambiguous = tellura({"sun", "London", "--dir", data});
    EXPECT_EQ(ambiguous.status, 2);
    EXPECT_NE(ambiguous.err.find("London, Canada; London, United Kingdom"), std::string::npos) << ambiguous.err;
}

// ---------------------------------------------------------------------------

TEST(NextCommand, PrintsTheInstantAfterNow) {
    const Result r = tellura({"next", "sunset", "--lat", "0", "--lon", "0", "--tz", "UTC"});
    ASSERT_EQ(r.status, 0) << r.err;
    // 25 characters of time with offset, and the line end; the size also shows that nothing else
    // was printed.
    ASSERT_EQ(r.out.size(), 26u) << r.out;   // 2027-01-01T18:05:00+00:00 and a line end
    std::tm tm{};
    // Parsing stops after the seconds and leaves the offset unread. With timegm this is right only
    // because the zone asked for is UTC.
    ASSERT_TRUE(strptime(r.out.c_str(), "%Y-%m-%dT%H:%M:%S", &tm));
    const double ahead = std::difftime(timegm(&tm), std::time(nullptr));
    EXPECT_GT(ahead, 0);
    // The coming sunset can be tomorrow's, which may fall a little more than 24 hours ahead, hence
    // two minutes of slack.
    EXPECT_LT(ahead, 86400 + 120);
}

// An offset that puts the coming event a minute in the past gives the next
// day's: a day later, less the minute.
TEST(NextCommand, AnOffsetAlreadyPastGoesToTomorrow) {
    const Result noon = tellura({"next", "noon", "--lat", "0", "--lon", "0", "--tz", "UTC"});
    ASSERT_EQ(noon.status, 0) << noon.err;
    std::tm tm{};
    ASSERT_TRUE(strptime(noon.out.c_str(), "%Y-%m-%dT%H:%M:%S", &tm));
    const std::time_t now = std::time(nullptr);
    // The coming noon plus this offset is now - 60. With noon three hours ahead the offset is
    // -10860 seconds, today's shifted event is a minute past, and tomorrow's is due in about 86400
    // - 60 = 86340 seconds.
    const long offset = static_cast<long>((now - 60) - timegm(&tm));   // negative
    // In the minute after noon the offset would be more than the day allowed.
    if (-offset > 86400) GTEST_SKIP() << "run within a minute after noon UT";
    // The sign is written by hand before a positive count, and the unit is required: the usage
    // cases refuse a bare 30.
    std::string duration = "-";
    duration.append(std::to_string(-offset)).append("s");
    const Result r = tellura({"next", "noon", "--lat", "0", "--lon", "0", "--tz", "UTC", "--offset", duration});
    ASSERT_EQ(r.status, 0) << r.err;
    std::tm next{};
    ASSERT_TRUE(strptime(r.out.c_str(), "%Y-%m-%dT%H:%M:%S", &next));
    // Tomorrow's noon differs from today's by well under a minute.
    EXPECT_NEAR(std::difftime(timegm(&next), now), 86400 - 60, 90);
}

// A real wait of a couple of seconds: noon at the equator with an offset
// that puts it just ahead of now.
TEST(WaitCommand, SleepsUntilTheEventAndExitsZero) {
    const Result noon = tellura({"next", "noon", "--lat", "0", "--lon", "0", "--tz", "UTC"});
    ASSERT_EQ(noon.status, 0) << noon.err;
    std::tm tm{};
    ASSERT_TRUE(strptime(noon.out.c_str(), "%Y-%m-%dT%H:%M:%S", &tm));
    const std::time_t at = timegm(&tm);
    // Three seconds ahead leaves time to start the program before the event. Starting later than
    // that would make it wait for the next day's event instead.
    const std::time_t target = std::time(nullptr) + 3;
    long offset = static_cast<long>(target - at);
    if (offset < -86400) offset += 86400;
    // The offset is usually negative, as the coming noon lies after the target, but turns positive
    // when noon is less than three seconds away.
    std::string duration = offset < 0 ? "-" : "+";
    duration.append(std::to_string(std::labs(offset))).append("s");
    const auto start = std::chrono::steady_clock::now();
    const Result r = tellura({"wait", "noon", "--lat", "0", "--lon", "0", "--offset", duration});
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.status, 0) << r.err;
    // The lower bound is below the three seconds because whole-second clocks and the start of the
    // program use some of them up. The upper bound allows for a slow machine yet still tells this
    // from a wait for another day.
    EXPECT_GE(took, 1.0);
    EXPECT_LT(took, 30.0);
}

// The status comes from the shell: wait reports a program ended by signal n as 128 + n, and
// SIGTERM is 15, so 143. An exit with that same status by the program itself would look no
// different here.
TEST(WaitCommand, SigtermEndsItWith143) {
    ScratchDir dir;
    const std::string pidFile = (dir.path() / "pid").string();
    // sh starts tellura in the background, notes its id, and reports its status.
    std::thread killer([&] {
        // Polls for up to about ten seconds, since the file appears only once the shell below has
        // started. If it never comes, the thread ends without sending a signal.
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const std::string pid = slurp(pidFile);
            // The line end shows that the number is complete; without it a half-written id could
            // be parsed and another process signalled.
            if (!pid.empty() && pid.back() == '\n') {
                // Gives the program time to start and get to its waiting before the signal
                // arrives.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                ::kill(std::stoi(pid), SIGTERM);
                return;
            }
        }
    });
    const std::string script = std::string(TELLURA_TELLURA) +
                               " wait sunrise --lat 0 --lon 0 --offset +23h & echo $! > " + pidFile + "; wait $!; exit $?";
    // Blocks until the script ends, which is why the signal has to come from a second thread.
    const int raw = std::system(("sh -c " + quotedArg(script)).c_str());
    // Must come before the assertion, which returns from the test on failure: destroying a thread
    // that is still joinable would end the whole test program.
    killer.join();
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 143);
}

// ---------------------------------------------------------------------------

TEST(UsageErrors, OneLineNamingTheValueAndStatusTwo) {
    const std::string data = TELLURA_DATA_DIR;
    const struct {
        std::vector<std::string> args;
        // Looked for anywhere in the error output, so an entry may leave out the prefix. Where the
        // prefix is given, it also fixes which subcommand, or the program itself, reports the
        // error.
        std::string message;
    } cases[] = {
        {{"sun", "Atlantis", "--dir", data}, "unknown place 'Atlantis'"},
        {{"sun", "--lat", "1", "--lon", "1", "--date", "3001-01-01"}, "--date: '3001-01-01' is not a date"},
        {{"sun", "--lat", "1", "--lon", "1", "--date", "2023-02-29"}, "'2023-02-29' is not a date"},
        {{"sun", "--lat", "1", "--lon", "1", "--date", "tomorrow"}, "'tomorrow' is not a date"},
        {{"sun", "--lat", "1", "--lon", "1", "--date"}, "--date needs a date"},
        {{"month", "--lat", "1", "--lon", "1", "--month", "2027-13"}, "--month: '2027-13' is not a month"},
        {{"sun", "--lat", "1", "--lon", "1", "--tz", "Mars/Olympus"}, "--tz: 'Mars/Olympus' is not a time zone"},
        {{"sun", "--lat", "1", "--lon", "1", "--tz", "../../etc/passwd"}, "is not a time zone"},
        {{"sun", "--lat", "1", "--lon", "1", "--format", "xml"}, "--format: 'xml' is not a format"},
        {{"next", "sunset", "--lat", "1", "--lon", "1", "--offset", "30"}, "--offset: '30' is not a duration"},
        {{"next", "sunset", "--lat", "1", "--lon", "1", "--offset", "-25h"}, "'-25h' is not a duration"},
        {{"wait", "moonrise", "--lat", "1", "--lon", "1"}, "unknown event 'moonrise'"},
        {{"next"}, "an EVENT is needed"},
        {{"sun", "--lat", "91", "--lon", "1"}, "--lat: '91' is not a latitude"},
        {{"sun", "--lat", "51.5", "--lon", "12N"}, "--lon: '12N' is not a longitude"},
        {{"sun", "--lat", "1"}, "--lat goes with --lon"},
        {{"sun", "Tokyo", "--lat", "1", "--lon", "1"}, "give one of them"},
        {{"sun", "--lat", "1", "--lat", "2", "--lon", "1"}, "--lat is given twice"},
        {{"sun", "--frobnicate"}, "unknown option '--frobnicate'"},
        {{"month", "--date", "2027-01-01"}, "unknown option '--date'"},
        {{"frobnicate"}, "unknown subcommand 'frobnicate'"},
        {{}, "a subcommand is needed"},
        // every word is read, wherever --help stands
        {{"sun", "--help", "--bogus"}, "tellura sun: unknown option '--bogus'"},
        {{"sun", "--bogus", "--help"}, "tellura sun: unknown option '--bogus'"},
        {{"moon", "--help", "--date", "2027-02-30"}, "'2027-02-30' is not a date"},
        {{"next", "--help", "moonrise"}, "unknown event 'moonrise'"},
        {{"sun", "--help=x"}, "tellura sun: --help takes no value, not 'x'"},
        {{"month", "-h", "--help"}, "--help is given twice"},
        {{"map", "--help", "--bogus"}, "tellura map: unknown option '--bogus'"},
        {{"map", "--help=x"}, "tellura map: --help takes no value, not 'x'"},
        {{"--help", "--bogus"}, "tellura: unknown option '--bogus'"},
        {{"--bogus", "--help"}, "tellura: unknown option '--bogus'"},
        {{"--version", "sun"}, "tellura: unexpected argument 'sun'"},
        {{"--help=x"}, "tellura: --help takes no value, not 'x'"},
        {{"--version=1"}, "tellura: --version takes no value, not '1'"},
        {{"--version", "--version"}, "tellura: --version is given twice"},
        {{"help", "sun", "moon"}, "tellura: tellura help takes one subcommand, not 'moon'"},
        {{"help", "frobnicate"}, "unknown subcommand 'frobnicate'"},
    };
    for (const auto& c : cases) {
        const Result r = tellura(c.args);
        std::string shown;
        // Only a label for failures; the cases have no names of their own, and one has no
        // arguments at all.
        for (const std::string& a : c.args) shown += a + " ";
        EXPECT_EQ(r.status, 2) << shown << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << shown << "\n" << r.err;
        // Exactly one line end means that no usage text follows the message, and the empty output
        // below keeps errors out of whatever a script captures.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << r.err;
        EXPECT_EQ(r.out, "") << shown;
    }
}

// Help wherever it stands among good words, and without the EVENT; the
// version with the licences, as every program prints it.
TEST(UsageErrors, HelpAndVersionWhereverTheyStand) {
    const struct {
        std::vector<std::string> args;
        const char* usage;
    } cases[] = {
        {{"sun", "--tz", "UTC", "--help"}, "usage: tellura sun "},
        {{"sun", "-h", "--tz", "UTC"}, "usage: tellura sun "},
        {{"next", "--help"}, "usage: tellura next "},
        {{"wait", "sunset", "--help", "--offset", "-30m"}, "usage: tellura wait "},
        {{"help", "month"}, "usage: tellura month "},
        {{"help", "map"}, "usage: tellura map "},
        {{"map", "--size", "640x400", "-h"}, "usage: tellura map "},
        {{"help"}, "usage: tellura SUBCOMMAND"},
        {{"--version", "--help"}, "usage: tellura SUBCOMMAND"},
        {{"-h"}, "usage: tellura SUBCOMMAND"},
    };
    for (const auto& c : cases) {
        const Result r = tellura(c.args);
        // The first argument serves as the label, so every case in this table needs at least one.
        EXPECT_EQ(r.status, 0) << c.args[0] << " " << r.err;
        EXPECT_EQ(r.err, "") << c.args[0];
        EXPECT_NE(r.out.find(c.usage), std::string::npos) << c.args[0] << "\n" << r.out;
    }
    const Result version = tellura({"--version"});
    EXPECT_EQ(version.status, 0);
    // A search backwards from position 0 can match only at the start, so this tests the prefix and
    // leaves the version number open.
    EXPECT_EQ(version.out.rfind("tellura (TELLURA) ", 0), 0u) << version.out;
    // Everything after the first line must equal the licence text, including its line end.
    EXPECT_EQ(version.out.substr(version.out.find('\n') + 1), licenceLine);
}

TEST(UsageErrors, HelpOfEverySubcommand) {
    for (const char* name : {"sun", "moon", "almanac", "month", "next", "wait", "map"}) {
        const Result r = tellura({name, "--help"});
        EXPECT_EQ(r.status, 0) << name;
        EXPECT_NE(r.out.find(std::string("usage: tellura ") + name), std::string::npos) << r.out;
        // The spaces on both sides make the name a whole word at the start of an indented entry,
        // so a mention inside a longer word does not count.
        EXPECT_NE(tellura({"--help"}).out.find(std::string("  ") + name + " "), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace tellura::testing

namespace tellura::testing {
namespace {

// The bash completion, sourced as bash-completion would, against this build.
TEST(Completion, BashCompletesSubcommandsOptionsEventsAndZones) {
    const struct {
        const char* words;
        const char* expected;
    } cases[] = {
        {"tellura mo", "moon month"},
        {"tellura al", "almanac"},
        {"tellura wait s", "sunrise sunset"},
        {"tellura next civil-d", "civil-dawn civil-dusk"},
        {"tellura sun --f", "--format"},
        {"tellura month --mo", "--month"},
        {"tellura sun --format c", "csv"},
        {"tellura sun --tz Europe/Pa", "Europe/Paris"},
    };
    // This directory goes first in PATH, so a tellura looked up by name in the script is the one
    // just built.
    const std::string bin = std::filesystem::path(TELLURA_TELLURA).parent_path().string();
    for (const auto& c : cases) {
        // Stands in for the shell's own completion: the words are split at spaces, the index
        // points at the last one, the function is called directly and its candidates are printed
        // on one line. For tellura wait s there are three words, so the index is 2. The
        // here-string and arrays need bash, not sh.
        const std::string script = "PATH=" + quotedArg(bin) + ":$PATH; source " +
                                   quotedArg(TELLURA_SOURCE_DIR "/packaging/completion/tellura.bash") +
                                   "; read -ra COMP_WORDS <<< " + quotedArg(c.words) +
                                   "; COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _tellura; echo \"${COMPREPLY[*]}\"";
        ScratchDir dir;
        const std::string out = (dir.path() / "out").string();
        // The status is that of the final echo, so a completion that fails earlier shows up in the
        // comparison below as missing words. The order of the candidates counts as well.
        ASSERT_EQ(std::system(("bash -c " + quotedArg(script) + " > " + out).c_str()), 0) << c.words;
        EXPECT_EQ(slurp(out), std::string(c.expected) + "\n") << c.words;
    }
}

}  // namespace
}  // namespace tellura::testing
