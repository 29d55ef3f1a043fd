#include "core/lineinput.h"

#include <optional>

#include "core/numbertext.h"

namespace tellura {

namespace {

constexpr std::size_t maxLineLength = 255;
constexpr const char* refusal = "?Redo from start";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<double> fieldNumber(std::string_view text) {
    if (trimmed(text).empty()) return 0.0;   // an empty field counts as zero
    return parseDecimal(text);
}

// The caret shows while a line is typed, also when the wait is cut short.
struct CaretShown {
    TextConsole& console;
    explicit CaretShown(TextConsole& c) : console(c) { console.showCursor(true); }
    ~CaretShown() { console.showCursor(false); }
};

// Where the echoed characters stand, so Backspace can take one back even
// across a wrap to the row above and after the screen scrolled.
class Echo {
public:
    explicit Echo(TextConsole& console)
        : console_(console), row_(console.cursorRow()), column_(console.cursorColumn()) {}

    void put(char c, std::size_t index) {
        if (rowOf(index) > console_.rows()) ++scrolled_;   // writing it scrolls the screen
        console_.write(std::string_view(&c, 1));
    }

    void erase(std::size_t index) {
        const int row = rowOf(index);
        const int column = columnOf(index);
        if (row < 1) return;   // scrolled out of sight
        console_.locate(row, column);
        console_.write(" ");
        console_.locate(row, column);
    }

private:
    int offset(std::size_t index) const { return column_ - 1 + static_cast<int>(index); }
    int rowOf(std::size_t index) const { return row_ + offset(index) / console_.columns() - scrolled_; }
    int columnOf(std::size_t index) const { return offset(index) % console_.columns() + 1; }

    TextConsole& console_;
    int row_, column_;   // where the first character goes
    int scrolled_ = 0;
};

}  // namespace

std::string waitKey(TextConsole& console) {
    for (;;) {
        std::string key = console.inkey();
        if (!key.empty()) return key;
    }
}

std::string inputLine(TextConsole& console, std::string_view prompt) {
    console.write(prompt);
    std::string line;
    {
        Echo echo(console);
        CaretShown caret(console);
        for (;;) {
            std::string key = waitKey(console);
            if (key[0] == '\0') continue;   // extended keys do not edit the line
            const char c = key[0];
            if (c == key::Enter) break;
            if (c == key::Backspace) {
                if (!line.empty()) {
                    line.pop_back();
                    echo.erase(line.size());
                }
                continue;
            }
            if (static_cast<unsigned char>(c) < 32) continue;   // other control keys
            if (line.size() >= maxLineLength) {
                console.beep();
                continue;
            }
            echo.put(c, line.size());
            line += c;
        }
    }
    console.newLine();
    return line;
}

bool splitFields(std::string_view line, const std::vector<FieldKind>& kinds,
                 std::vector<LineField>& out) {
    std::vector<LineField> fields(kinds.size());
    if (trimmed(line).empty()) {
        out = fields;
        return true;
    }
    std::vector<std::string_view> parts;
    for (;;) {
        std::size_t comma = line.find(',');
        parts.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos) break;
        line.remove_prefix(comma + 1);
    }
    if (parts.size() != kinds.size()) return false;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i] == FieldKind::Text) {
            fields[i].text = std::string(trimmed(parts[i]));
        } else {
            std::optional<double> value = fieldNumber(parts[i]);
            if (!value) return false;
            fields[i].number = *value;
            fields[i].text = std::string(parts[i]);
        }
    }
    out = std::move(fields);
    return true;
}

std::vector<LineField> inputFields(TextConsole& console, std::string_view prompt,
                                   const std::vector<FieldKind>& kinds) {
    for (;;) {
        std::vector<LineField> fields;
        if (splitFields(inputLine(console, prompt), kinds, fields)) return fields;
        console.writeLine(refusal);
    }
}

}  // namespace tellura
