#include <gtest/gtest.h>

#include <string>

#include "core/datafile.h"
#include "core/printable.h"

namespace tellura {
namespace {

TEST(PrintableText, ControlBytesBecomeEscapesAndLongTextIsCutOnACharacter) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::size_t longest;
        std::string shown;
    } cases[] = {
        {"TLV35.DAT", 40, "TLV35.DAT"},
        {"a\0b"s, 40, "a\\x00b"},
        {"name\rfake", 40, "name\\x0Dfake"},
        {"\x1b]0;title\x07", 40, "\\x1B]0;title\\x07"},
        {"tab\there\n", 40, "tab\\x09here\\x0A"},
        {"\x7f", 40, "\\x7F"},
        {"back\\slash", 40, "back\\\\slash"},
        // Printable UTF-8 stays; C1 controls, broken and overlong sequences
        // and surrogates do not.
        {"Z\xc3\xbcrich \xe2\x80\x94 \xf0\x9f\x8c\x8d", 40, "Z\xc3\xbcrich \xe2\x80\x94 \xf0\x9f\x8c\x8d"},
        {"\xc2\x85", 40, "\\xC2\\x85"},
        {"\xc3", 40, "\\xC3"},
        {"\xc0\xaf", 40, "\\xC0\\xAF"},
        {"\xed\xa0\x80", 40, "\\xED\\xA0\\x80"},
        {"\xe2\x82" "x", 40, "\\xE2\\x82x"},
        // Cut after `longest` characters, an escape or a multi-byte
        // character counting as one.
        {"abcdef", 3, "abc..."},
        {"abc", 3, "abc"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9\xc3\xa9..."},
        {"\x01\x02\x03", 2, "\\x01\\x02..."},
        {"", 40, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(printableText(c.text, c.longest), c.shown) << c.text;
}

// A stop about a file names it under the working directory, whose name is
// the user's: its control bytes reach the terminal only as escapes.
TEST(PrintableText, FileStopsShowTheDirectoryAsEscapes) {
    setFileHome({"/home/ann/a\x1b[2J\rb", nullptr});
    EXPECT_EQ(fileStopText("TLV35.DAT", "the file is missing", "Copy it."),
              "/home/ann/a\\x1B[2J\\x0Db/TLV35.DAT: the file is missing. Copy it.");
    setFileHome({});
}

}  // namespace
}  // namespace tellura
