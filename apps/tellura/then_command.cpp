/*
 * Cuts a command's text into words in one pass from left to right, and puts the picture's path
 * into the finished words. As the path comes in after the splitting, its own blanks and quotes are
 * never parsed.
 */
#include "apps/tellura/then_command.h"

namespace tellura::map {

bool splitCommandWords(std::string_view text, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::string word;
    // Kept apart from `word` so that '' makes an empty word while a run of blanks makes none.
    // Pieces that touch join: a'b c'd is the one word ab cd.
    bool inWord = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else if (c == '\'') {
            const std::size_t close = text.find('\'', i + 1);
            if (close == std::string_view::npos) {
                error = "--then: the quote ' is not closed";
                return false;
            }
            word.append(text.substr(i + 1, close - i - 1));
            inWord = true;
            // On the closing quote; the loop's own step then passes it.
            i = close;
        } else if (c == '"') {
            std::size_t j = i + 1;
            for (; j < text.size() && text[j] != '"'; ++j) {
                // Before any other character the backslash is kept, so "a\b" stays a\b.
                if (text[j] == '\\' && j + 1 < text.size() && (text[j + 1] == '"' || text[j + 1] == '\\')) ++j;
                word.push_back(text[j]);
            }
            if (j >= text.size()) {
                error = "--then: the quote \" is not closed";
                return false;
            }
            inWord = true;
            i = j;
        } else if (c == '\\') {
            if (i + 1 >= text.size()) {
                error = "--then: the command ends in a lone backslash";
                return false;
            }
            word.push_back(text[++i]);
            inWord = true;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    if (words.empty()) {
        error = "--then needs a command, not only blanks";
        return false;
    }
    return true;
}

std::vector<std::string> commandFor(const std::vector<std::string>& words, const std::string& picture) {
    // A copy, so the caller's words keep their {} for the next picture.
    std::vector<std::string> out = words;
    for (std::string& w : out)
        if (w == "{}") w = picture;
    return out;
}

}  // namespace tellura::map
