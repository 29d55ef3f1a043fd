// Text from a file or a command line, made safe to quote in a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tellura {

// `text` as a terminal or the stop screen can show it: control bytes (NUL,
// CR, ESC and the rest below 32, DEL, the C1 controls) and bytes that are
// not UTF-8 become \xHH, a backslash becomes \\; printable UTF-8 stays as
// it is. Text of more than `longest` characters is cut after that many,
// never inside a character, and "..." marks the cut.
std::string printableText(std::string_view text, std::size_t longest = 40);

}  // namespace tellura
