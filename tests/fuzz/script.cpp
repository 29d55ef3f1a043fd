// The scripted runner's parsers: a fuzzed script, and its first line as a
// --clock value.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "tools/script/script.h"

using namespace tellura;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    std::vector<script::Command> commands;
    std::string error;
    const bool parsed = script::parseScript(in, commands, error);
    if (!parsed && error.empty()) fuzz::fault("a script refused without a message");
    script::Options options;
    script::parseClock(text.substr(0, text.find('\n')), options);
    return 0;
}
