// Line input: the first byte gives the kinds of up to eight fields (one bit
// each, number or text) and their count, the rest is typed. The splitter
// takes the text as a line; the input screen takes it as keys (Backspace,
// Enter and all) on the text console, asking again while it is refused.
#include <cstdint>
#include <string>
#include <vector>

#include "core/lineinput.h"
#include "harness.h"

using namespace tellura;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<FieldKind> kinds;
    const int count = 1 + (data[0] >> 5);   // 1..8
    for (int i = 0; i < count; ++i) kinds.push_back(data[0] >> (i % 5) & 1 ? FieldKind::Text : FieldKind::Number);
    const std::string typed(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::vector<LineField> fields;
    if (splitFields(typed, kinds, fields) && fields.size() != kinds.size())
        fuzz::fault("a line split into the wrong number of fields");

    fuzz::Machine machine;
    TextConsole& console = machine.pc().console;
    for (DisplayMode mode : {DisplayMode::Text25, DisplayMode::Cga320}) {
        console.setMode(mode);
        machine.type(typed + "\r");
        try {
            const std::vector<LineField> entered = inputFields(console, "ENTER: ", kinds);
            if (entered.size() != kinds.size()) fuzz::fault("input gave the wrong number of fields");
        } catch (const WindowClosed&) {
            // refused every time until the keys ran out
        }
        machine.type(typed + "\r");
        try {
            inputLine(console, "? ");
        } catch (const WindowClosed&) {
        }
    }
    return 0;
}
