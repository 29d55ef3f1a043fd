// The help files: 80-byte records, 18 to a page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "shipped_files.h"

namespace tellura {
namespace {

using datatest::records;
using datatest::shippedFile;

TEST(HelpFiles, PagesOfEighteenBlankPaddedRecords) {
    struct Case { const char* file; std::size_t pages; };
    const Case cases[] = {{"HELPV35.DAT", 10}, {"HELPC35.DAT", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = shippedFile(c.file);
        ASSERT_EQ(text.size(), c.pages * 18 * 80);
        EXPECT_TRUE(datatest::printableAscii(text));  // no separators, no tabs
        const auto lines = records(text, 80);
        bool lower = false;
        for (std::size_t page = 0; page < c.pages; ++page) {
            bool written = false;
            for (std::size_t i = 0; i < 18; ++i) {
                const std::string& line = lines[page * 18 + i];
                written = written || line.find_first_not_of(' ') != std::string::npos;
                for (char ch : line) lower = lower || (ch >= 'a' && ch <= 'z');
            }
            EXPECT_TRUE(written) << "page " << page + 1 << " is blank";
            EXPECT_NE(lines[page * 18].find_first_not_of(' '), std::string::npos) << "page " << page + 1 << " has no title";
        }
        EXPECT_TRUE(lower);
    }
}

// Each edition's help names the keys its screens answer to.
TEST(HelpFiles, NameEveryScreensKeys) {
    struct Case { const char* file; std::vector<std::string> words; };
    const Case cases[] = {
        {"HELPV35.DAT", {"PG DN", "PG UP", "HOME", "END", "ESC", "SPACE BAR", "GAZETTEER", "MAP",
                         "Arrow up", "Arrow down", "analemma", "mouse", "Y or N", "HLITEV35.DAT",
                         "TLV35.DAT", "MSLOOKUP.DAT", "V35TZDR.DAT", "V35TZDET.DAT", "GAZ35.DAT"}},
        {"HELPC35.DAT", {"PG DN", "PG UP", "HOME", "END", "ESC", "SPACE BAR", "GAZETTEER", "MAP",
                         "S for standard", "HLITEC35.DAT", "TLC35.DAT", "MAPC35.DAT", "GAZ35.DAT"}},
    };
    for (const Case& c : cases) {
        std::string text;
        for (const auto& line : records(shippedFile(c.file), 80)) text += line + "\n";
        for (const auto& w : c.words) EXPECT_NE(text.find(w), std::string::npos) << c.file << ": " << w;
    }
}

// Every file a help page names is one the installation ships, or one of the
// temporary image files that quitting removes: the help never sends the
// user looking for a file that does not exist.
// The help names the planes the DOS program wrote while it ran and deleted
// at its quit ("TEMPMAP.*", "VVTERM.*", "TEMP.DUM").
bool temporaryPlanes(const std::string& name) {
    return name == "TEMP.DUM" || name.rfind("TEMPMAP.", 0) == 0 || name.rfind("VVTERM.", 0) == 0;
}

TEST(HelpFiles, NameOnlyFilesTheInstallationHolds) {
    std::vector<std::string> shipped;
    for (const auto& entry : std::filesystem::directory_iterator(TELLURA_DATA_DIR))
        shipped.push_back(entry.path().filename().string());
    const std::regex fileName(R"(\b[A-Z][A-Z0-9]{0,7}\.(\*|[A-Z]{3})(?![A-Za-z0-9]))");
    for (const char* file : {"HELPV35.DAT", "HELPC35.DAT"}) {
        const std::string text = shippedFile(file);
        int named = 0;
        for (std::sregex_iterator m(text.begin(), text.end(), fileName), end; m != end; ++m, ++named) {
            const std::string name = m->str();
            const bool wildcard = name.back() == '*';
            const std::string stem = name.substr(0, name.size() - 1);
            const bool installed = std::any_of(shipped.begin(), shipped.end(), [&](const std::string& s) {
                return wildcard ? s.rfind(stem, 0) == 0 : s == name;
            });
            EXPECT_TRUE(installed || temporaryPlanes(name)) << file << " names " << name;
        }
        EXPECT_GT(named, 0) << file;
    }
}

}  // namespace
}  // namespace tellura
