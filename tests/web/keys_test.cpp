// Browser key events as the programs read them: the same codes as the
// desktop window gives.
#include <gtest/gtest.h>

#include "platform/web/keys.h"

namespace tellura::web {
namespace {

// Builds the two-byte text of an extended key, a zero byte and then the code, so ext(72) is "\0H".
// The braces list the characters one by one; a string made from a plain C literal would end at the
// leading zero and come out empty.
std::string ext(int code) { return std::string{'\0', char(code)}; }

// The modifiers can change what one key name means, so the rows must be read with their flags.
// Enter alone gives "\r", but with Alt it asks for full screen. Ctrl with r or Alt with f goes to
// the browser, while Ctrl and Alt together with "@" still count as typing.
TEST(BrowserKeys, AsTheWindowMapsThem) {
    const struct {
        const char* key;
        bool ctrl, alt, meta;
        KeyUse use;
        // A std::string, since the extended keys begin with a zero byte at which a C string
        // comparison would stop. Rows that do not go to the program leave it empty.
        std::string dos;
    } cases[] = {
        {"Enter", false, false, false, KeyUse::Program, "\r"},
        {"Escape", false, false, false, KeyUse::Program, "\x1b"},
        {"Backspace", false, false, false, KeyUse::Program, "\b"},
        {"Tab", false, false, false, KeyUse::Program, "\t"},
        {"ArrowUp", false, false, false, KeyUse::Program, ext(72)},
        {"ArrowDown", false, false, false, KeyUse::Program, ext(80)},
        {"ArrowLeft", false, false, false, KeyUse::Program, ext(75)},
        {"ArrowRight", false, false, false, KeyUse::Program, ext(77)},
        {"Home", false, false, false, KeyUse::Program, ext(71)},
        {"End", false, false, false, KeyUse::Program, ext(79)},
        {"PageUp", false, false, false, KeyUse::Program, ext(73)},
        {"PageDown", false, false, false, KeyUse::Program, ext(81)},
        {"Insert", false, false, false, KeyUse::Program, ext(82)},
        {"Delete", false, false, false, KeyUse::Program, ext(83)},
        {"F1", false, false, false, KeyUse::Program, ext(59)},
        {"F9", false, false, false, KeyUse::Program, ext(67)},
        {"F10", false, false, false, KeyUse::Program, ext(68)},
        {"F11", false, false, false, KeyUse::FullScreen, ""},
        {"Enter", false, true, false, KeyUse::FullScreen, ""},
        {"F12", false, false, false, KeyUse::Browser, ""},
        {"F13", false, false, false, KeyUse::Browser, ""},
        // Typed characters come as the layout gives them, in CP437.
        {"a", false, false, false, KeyUse::Program, "a"},
        {"Q", false, false, false, KeyUse::Program, "Q"},
        {" ", false, false, false, KeyUse::Program, " "},
        {"7", false, false, false, KeyUse::Program, "7"},
        {"\xC3\xA9", false, false, false, KeyUse::Program, "\x82"},   // é
        {"\xC3\xBC", false, false, false, KeyUse::Program, "\x81"},   // ü
        {"@", true, true, false, KeyUse::Program, "@"},               // AltGr
        // Shortcuts, keys with no character, and characters the PC lacks.
        {"r", true, false, false, KeyUse::Browser, ""},
        {"f", false, true, false, KeyUse::Browser, ""},
        {"c", false, false, true, KeyUse::Browser, ""},
        {"Shift", false, false, false, KeyUse::Browser, ""},
        {"Dead", false, false, false, KeyUse::Browser, ""},
        {"Clear", false, false, false, KeyUse::Browser, ""},
        {"Unidentified", false, false, false, KeyUse::Browser, ""},
        {"\xE2\x82\xAC", false, false, false, KeyUse::Browser, ""},    // the euro sign
        {"", false, false, false, KeyUse::Browser, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const KeyTranslation t = translateKey(c.key, c.ctrl, c.alt, c.meta);
        EXPECT_EQ(t.use, c.use);
        // The key's text is read only when the key goes to the program; otherwise "" is compared
        // with the row's empty text. A typed key wrongly left to the browser therefore fails both
        // checks.
        EXPECT_EQ(t.use == KeyUse::Program ? t.key.text() : "", c.dos);
    }
}

// A separate question from translateKey, which in the table above still turns Tab and F1 into
// program keys.
TEST(BrowserKeys, ThePageLeavesFocusReloadAndHelpToTheBrowser) {
    for (const char* key : {"Tab", "F1", "F5"}) EXPECT_TRUE(pageLeavesToBrowser(key)) << key;
    for (const char* key : {"Enter", " ", "Escape", "F2", "F10", "t", "ArrowUp"}) EXPECT_FALSE(pageLeavesToBrowser(key)) << key;
}

}  // namespace
}  // namespace tellura::web
