// The user's own command after each wallpaper frame. It is run directly,
// never through a shell: its text is split into words here, so a picture
// path with blanks or shell characters in it stays one word, and nothing
// in the text is expanded. Whoever wants a shell writes sh -c '...'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tellura::map {

// Splits at blanks and tabs. '...' keeps everything inside as it stands;
// "..." too, except that \" and \\ stand for " and \; outside quotes a
// backslash takes the next character as it stands. false with a message for
// an unclosed quote, a trailing backslash or a text with no word.
bool splitCommandWords(std::string_view text, std::vector<std::string>& words, std::string& error);

// The words with every word that is exactly {} replaced by `picture`.
std::vector<std::string> commandFor(const std::vector<std::string>& words, const std::string& picture);

}  // namespace tellura::map
