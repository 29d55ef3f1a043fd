// Line input: prompt, echo, Backspace, split at commas into fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/pc.h"

namespace tellura {

enum class FieldKind { Number, Text };

struct LineField {
    double number = 0;
    std::string text;   // text fields: trimmed; number fields: as typed
};

// Writes the prompt as passed, reads a line (at most 255 characters) with
// echo until Enter, ends the line and splits it into kinds.size() fields. An
// empty line gives zeros and empty texts. A wrong field count or a non-number
// is refused with a short message and the prompt is asked again.
std::vector<LineField> inputFields(TextConsole& console, std::string_view prompt,
                                   const std::vector<FieldKind>& kinds);

// The raw line, for callers that parse it themselves.
std::string inputLine(TextConsole& console, std::string_view prompt);

// Splits and converts a typed line; false when the count or a number is wrong.
bool splitFields(std::string_view line, const std::vector<FieldKind>& kinds,
                 std::vector<LineField>& out);

// Waits (polling) for any key and returns it.
std::string waitKey(TextConsole& console);

}  // namespace tellura
