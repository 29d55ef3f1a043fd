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

// Takes back the last echoed character, across a wrap to the row above.
void eraseBack(TextConsole& console) {
    int row = console.cursorRow();
    int column = console.cursorColumn() - 1;
    if (column < 1) {
        if (row <= 1) return;
        --row;
        column = console.columns();
    }
    console.locate(row, column);
    console.write(" ");
    console.locate(row, column);
}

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
        CaretShown caret(console);
        for (;;) {
            std::string key = waitKey(console);
            if (key[0] == '\0') continue;   // extended keys do not edit the line
            const char c = key[0];
            if (c == key::Enter) break;
            if (c == key::Backspace) {
                if (!line.empty()) {
                    line.pop_back();
                    eraseBack(console);
                }
                continue;
            }
            if (static_cast<unsigned char>(c) < 32) continue;   // other control keys
            if (line.size() >= maxLineLength) {
                console.beep();
                continue;
            }
            line += c;
            console.write(std::string_view(&c, 1));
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
