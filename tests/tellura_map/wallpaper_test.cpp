/*
 * Checks three pieces of a program that keeps drawing pictures to a file: the loop that times
 * frames, the splitting of a command text into words, and the PNG encoding and replacing of the
 * picture file. The timing tests run the real loop on a clock that moves only when told, so they
 * take no real time and their moments are exact. The picture tests build pixels by formula, encode
 * them and read them back through libpng. The file tests work in a scratch folder and look both at
 * the file's bytes and at what else lies in the folder afterwards.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "apps/tellura/frame_schedule.h"
#include "apps/tellura/picture_file.h"
#include "apps/tellura/then_command.h"
#include "tests/support/scratch_dir.h"

namespace tellura::map {
namespace {

TEST(FrameSchedule, NextFrameIsOnTheNextWholeMultipleOfThePeriod) {
    struct Case {
        std::int64_t now;
        int every;
        std::int64_t next;
    };
    const std::int64_t t = 1774017960;   // 2026-03-20 14:46:00 UT
    // The result is always later than now, even when now is itself a multiple. Multiples count
    // from 1970, not from the hour: t is minute 29566966, which leaves 2 over 7, so the next
    // multiple of 7 comes 5 minutes later. The negative rows need division that rounds down;
    // rounding toward zero would give 60 for -1 and 0 for -61.
    const std::vector<Case> cases = {
        {t, 1, t + 60},             // on the minute: the next one, not this one
        {t + 1, 1, t + 60},
        {t + 59, 1, t + 60},
        {t, 5, t + 4 * 60},         // 14:50
        {t + 4 * 60 - 1, 5, t + 4 * 60},
        {t + 4 * 60, 5, t + 9 * 60},
        {t, 60, t + 14 * 60},       // 15:00
        {t, 7, 1774018260},         // the next multiple of 7 minutes since 1970
        {t, 1440, 1774051200},      // the next midnight UT
        {-1, 1, 0},                 // before 1970 too
        {-61, 1, -60},
    };
    for (const Case& c : cases) EXPECT_EQ(nextFrameSeconds(c.now, c.every), c.next) << c.now << " every " << c.every;
}

// A clock that moves only when slept on, by a programmed amount past the
// wake time, and asks to stop after a number of frames.
class FakeClock final : public FrameClock {
public:
    std::int64_t time = 0;
    std::vector<std::int64_t> sleptUntil;
    // Indexed by the number of sleeps already made; sleeps past the end of the list wake on time.
    std::vector<std::int64_t> lateBy;   // per sleep: how late the wake comes (negative: early)
    std::size_t sleeps = 0;
    // The sleep after this many returns false. It is still recorded in sleptUntil, but the time
    // does not move.
    std::size_t stopAfterSleeps = 1000;

    std::int64_t now() override { return time; }
    bool sleepUntil(std::int64_t seconds) override {
        sleptUntil.push_back(seconds);
        const std::int64_t late = sleeps < lateBy.size() ? lateBy[sleeps] : 0;
        ++sleeps;
        if (sleeps > stopAfterSleeps) return false;
        // The larger of the two keeps the clock from running backwards when a wake is early by
        // more than the sleep was long.
        time = std::max(time, seconds + late);
        return true;
    }
};

TEST(FrameSchedule, FramesComeAtOnceThenOnTheMinute) {
    FakeClock clock;
    clock.time = 1774017960 + 17;   // 14:46:17
    std::vector<std::int64_t> moments, drawnAt;
    // The callback's return value carries the loop on; false on the fourth frame ends it before
    // another sleep, so four frames go with three sleeps.
    runFrames(clock, 5, [&](std::int64_t moment) {
        moments.push_back(moment);
        drawnAt.push_back(clock.time);
        // Moves the clock on within the frame, so the next wake is worked out from 14:46:19 and
        // must still come to 14:50.
        clock.time += 2;   // drawing takes two seconds
        return moments.size() < 4;
    });
    const std::int64_t t = 1774017960;
    EXPECT_EQ(moments, (std::vector<std::int64_t>{t + 17, t + 4 * 60, t + 9 * 60, t + 14 * 60}));
    // The moment handed to a frame is the time at which it is drawn, as long as the clock wakes on
    // the multiple.
    EXPECT_EQ(drawnAt, moments);
    EXPECT_EQ(clock.sleptUntil, (std::vector<std::int64_t>{t + 4 * 60, t + 9 * 60, t + 14 * 60}));
}

TEST(FrameSchedule, AnEarlyWakeSleepsAgainAndASuspendSkipsToThePresent) {
    const std::int64_t t = 1774017960;
    FakeClock clock;
    clock.time = t;
    // The first sleep wakes 30 s early (the clock was set back), the second
    // 25 minutes late (the machine slept).
    clock.lateBy = {-30, 0, 25 * 60 + 3, 0};
    std::vector<std::int64_t> moments;
    runFrames(clock, 1, [&](std::int64_t moment) {
        moments.push_back(moment);
        return moments.size() < 4;
    });
    // The first sleep ends at t + 30, too early for a frame, so the same wake time is slept on
    // again. The third ends at t + 120 + 1503 = t + 1623; the one frame drawn then carries t +
    // 1620, the last whole minute passed, and the 25 minutes from t + 120 to t + 1560 get none.
    EXPECT_EQ(moments, (std::vector<std::int64_t>{t, t + 60, t + 60 + 26 * 60, t + 60 + 27 * 60}));
    EXPECT_EQ(clock.sleptUntil, (std::vector<std::int64_t>{t + 60, t + 60, t + 120, t + 60 + 27 * 60}));
}

TEST(FrameSchedule, AStopWhileAsleepEndsWithoutAnotherFrame) {
    FakeClock clock;
    clock.time = 1000 * 60;
    clock.stopAfterSleeps = 2;
    int frames = 0;
    runFrames(clock, 1, [&](std::int64_t) {
        ++frames;
        return true;
    });
    EXPECT_EQ(frames, 3);   // at once, after the first and second sleeps
}

TEST(ThenCommand, TextIsSplitIntoWordsWithoutAShell) {
    struct Case {
        std::string text;
        std::vector<std::string> words;
    };
    // Quotes group and vanish, touching pieces join into one word, and an empty pair of quotes is
    // still a word. Dollar signs, backquotes, semicolons and redirections stay plain characters.
    const std::vector<Case> cases = {
        {"feh --bg-fill {}", {"feh", "--bg-fill", "{}"}},
        {"  a\t b  ", {"a", "b"}},
        {"gsettings set org.gnome.desktop.background picture-uri 'file:///a b.png'",
         {"gsettings", "set", "org.gnome.desktop.background", "picture-uri", "file:///a b.png"}},
        {"echo \"say \\\"hi\\\" \\\\ $HOME\"", {"echo", "say \"hi\" \\ $HOME"}},
        {"echo a\\ b 'x'\"y\"z", {"echo", "a b", "xyz"}},
        {"echo $(rm -rf ~); `id` > f", {"echo", "$(rm", "-rf", "~);", "`id`", ">", "f"}},
        {"''", {""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words;
        std::string error;
        ASSERT_TRUE(splitCommandWords(c.text, words, error)) << c.text << ": " << error;
        EXPECT_EQ(words, c.words) << c.text;
    }
    // An unclosed quote, a backslash with nothing after it and a text without words each fail with
    // a message.
    for (const char* bad : {"echo 'open", "echo \"open", "echo \\", "   "}) {
        std::vector<std::string> words;
        std::string error;
        EXPECT_FALSE(splitCommandWords(bad, words, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    // Only a word that is exactly {} becomes the path, so x{} stays. The path goes in as one word,
    // its space and semicolon untouched.
    EXPECT_EQ(commandFor({"feh", "--bg-fill", "{}", "x{}"}, "/tmp/a b;.png"),
              (std::vector<std::string>{"feh", "--bg-fill", "/tmp/a b;.png", "x{}"}));
}

// Decodes a whole PNG; false for anything cut short or damaged.
bool decodePng(const std::vector<std::uint8_t>& bytes, int& w, int& h, std::vector<std::uint8_t>& rgba) {
    png_image image;
    // libpng's simplified interface wants the structure zeroed and the version set before the
    // first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    // Set between the two read calls: libpng converts to this format, and PNG_IMAGE_SIZE on the
    // next line depends on it. A file without alpha decodes with 255 there.
    image.format = PNG_FORMAT_RGBA;
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    w = int(image.width);
    h = int(image.height);
    const bool ok = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

std::vector<std::uint8_t> testPicture(int w, int h, int seed) {
    std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
    // Unsigned arithmetic wraps by definition, so a seed gives the same picture on every platform.
    std::uint32_t x = std::uint32_t(seed) * 2654435761u + 1;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        x = x * 1664525u + 1013904223u;
        // Smooth runs and noise, as a map has both.
        rgba[i] = std::uint8_t((i / 4) % std::size_t(w));
        // The top byte, because the low bits of such a generator repeat after short cycles.
        rgba[i + 1] = std::uint8_t(x >> 24);
        rgba[i + 2] = std::uint8_t((i / 4) / std::size_t(w));
        rgba[i + 3] = 255;
    }
    return rgba;
}

// Every byte noise: nothing compresses, so each strip's output comes
// closest to the room set aside for it.
std::vector<std::uint8_t> noisePicture(int w, int h) {
    std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
    std::uint32_t x = 12345;
    for (std::uint8_t& b : rgba) {
        x = x * 1664525u + 1013904223u;
        b = std::uint8_t(x >> 24);
    }
    return rgba;
}

TEST(PictureFile, EncodedPicturesDecodeToTheSamePixels) {
    struct Case {
        int w, h, threads;
        bool noise = false;
    };
    // One strip, uneven strips, more threads than rows allow, pure noise.
    for (const Case& c : std::vector<Case>{{320, 200, 1}, {321, 203, 4}, {640, 33, 16}, {1000, 700, 0}, {7, 5, 3},
                                           {517, 301, 4, true}, {64, 40, 1, true}}) {
        std::vector<std::uint8_t> rgba = c.noise ? noisePicture(c.w, c.h) : testPicture(c.w, c.h, c.w);
        // What the file keeps of the alpha channel: the map is opaque.
        if (c.noise)
            for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        int w = 0, h = 0;
        std::vector<std::uint8_t> back;
        ASSERT_TRUE(decodePng(encodePng(rgba.data(), c.w, c.h, c.threads), w, h, back)) << c.w << "x" << c.h;
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        // Compared as a bool so that a failure names the size and thread count rather than
        // printing pixel bytes.
        EXPECT_TRUE(back == rgba) << c.w << "x" << c.h << " with " << c.threads << " threads";
    }
}

// A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PictureFile, AReaderPollingNeverSeesAPartialPicture) {
    testing::ScratchDir scratch;
    const std::string path = scratch / "earth.png";
    // Two pictures of different sizes, so a mix of both could not decode.
    const std::vector<std::uint8_t> a = encodePng(testPicture(800, 500, 1).data(), 800, 500);
    const std::vector<std::uint8_t> b = encodePng(testPicture(640, 400, 2).data(), 640, 400);
    std::string error;
    ASSERT_TRUE(replaceFile(path, a, error)) << error;

    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, partial{0};
    std::thread reader([&] {
        while (!done) {
            const std::vector<std::uint8_t> bytes = readAll(path);
            ++reads;
            // A moment with no file at the path counts as partial too, since empty bytes equal
            // neither picture.
            if (bytes != a && bytes != b) ++partial;
        }
    });
    for (int i = 0; i < 200; ++i) {
        // Begins with b because the file already holds a, so every replacement changes the
        // content.
        ASSERT_TRUE(replaceFile(path, i % 2 ? a : b, error)) << error;
    }
    done = true;
    reader.join();
    // Without at least one read, the zero below would prove nothing.
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(partial.load(), 0) << "of " << reads.load() << " reads";
    // Nothing is left beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "earth.png");
    }
    EXPECT_EQ(files, 1);
}

TEST(PictureFile, ALinkStaysALink) {
    testing::ScratchDir scratch;
    std::filesystem::create_directory(scratch / "pictures");
    // The target is relative to the link's own folder. It does not exist yet, so the first round
    // writes through a dangling link and the second replaces an existing file.
    std::filesystem::create_symlink("pictures/earth.png", scratch / "earth.png");
    const std::vector<std::uint8_t> a = encodePng(testPicture(320, 200, 1).data(), 320, 200);
    std::string error;
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(replaceFile(scratch / "earth.png", a, error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(scratch / "earth.png"));
    EXPECT_EQ(readAll(scratch / "pictures/earth.png"), a);
}

TEST(PictureFile, AFailedWriteLeavesNoTrace) {
    testing::ScratchDir scratch;
    // A folder where the picture should go: the rename fails (as root too).
    const std::string path = scratch / "earth.png";
    std::filesystem::create_directory(path);
    // The file inside keeps the folder from being empty and shows at the end that its content
    // survived.
    std::ofstream(scratch / "earth.png/keep") << "x";
    std::string error;
    EXPECT_FALSE(replaceFile(path, encodePng(testPicture(320, 200, 2).data(), 320, 200), error));
    EXPECT_EQ(error, "cannot write " + path + ": Is a directory");
    int entries = 0;
    // A temporary file left behind by the failed write would show up here as a second entry.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
        ++entries;
        EXPECT_EQ(entry.path().filename(), "earth.png");
    }
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(std::filesystem::exists(scratch / "earth.png/keep"));
}

}  // namespace
}  // namespace tellura::map
