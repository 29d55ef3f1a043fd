// The command-line parsers: the programs' options, the runner's, and the
// web pages' address parameters. The first byte picks the program; the
// arguments follow, separated by NUL bytes.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "apps/cli/commandline.h"
#include "harness.h"
#include "platform/web/map_params.h"
#include "platform/web/params.h"
#include "tools/script/script.h"

using namespace tellura;

namespace {

// Splits the fuzzed bytes into arguments and feeds the same list to the program parser, the runner
// parser and, joined as a query, the two web parsers. What a parser accepts must lie within its
// limits, and what it refuses must come with a readable message. A broken rule ends in
// fuzz::fault, which aborts so that the fuzzer records the input.
bool printable(const std::string& text) {
    // The cast keeps bytes from 128 up, which may be negative as char, from counting as control
    // bytes.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
    return true;
}

// Needs at least one character before the extension and ignores ASCII case: "a.PNG" passes, ".png"
// alone does not.
bool endsWithPng(const std::string& name) {
    if (name.size() < 5) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".png";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Program programs[] = {Program::TLV35, Program::TLC35, Program::TINTCARD, Program::LEAFVIEW};
    const Program program = programs[data[0] % 4];
    std::vector<std::string> args;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // Two NULs in a row give an empty argument, but a NUL at the very end adds none: "a", NUL,
    // NUL, "b", NUL yields "a", "" and "b".
    while (!rest.empty()) {
        const std::size_t nul = rest.find('\0');
        args.emplace_back(rest.substr(0, nul));
        rest.remove_prefix(nul == std::string_view::npos ? rest.size() : nul + 1);
    }

    cli::CommandLine line;
    std::string error;
    if (cli::parseCommandLine(program, args, line, error)) {
        if (line.scale < 1 || line.scale > 8) fuzz::fault("a scale outside 1 to 8 taken");
        if (line.map < 0 || line.map > 3 || (line.map != 0 && program != Program::TLV35))
            fuzz::fault("a map number taken that the program has no map for");
        if (line.action == cli::CommandLine::Snapshot && (!cli::takesSnapshot(program) || !endsWithPng(line.snapshot)))
            fuzz::fault("a snapshot taken that is not a .png of a program with a map");
        if (line.action == cli::CommandLine::Run && (!line.snapshot.empty() || line.at))
            fuzz::fault("snapshot options taken without --snapshot");
        if (line.dir.find('\0') != std::string::npos) fuzz::fault("a directory with a NUL taken");
    } else if (error.empty() || !printable(error)) {
        fuzz::fault("a command line refused without a message, or with control bytes in it: " + error);
    }

    script::RunnerLine runner;
    // Without this, a message left by the first parser would hide a refusal by the second that
    // gives none.
    error.clear();
    if (script::parseRunnerLine(args, runner, error)) {
        // NaN compares false with both limits, so the finite test is what catches it.
        if (!std::isfinite(runner.timeout) || runner.timeout < 0 || runner.timeout > 86400)
            fuzz::fault("a timeout taken that is not a number of seconds up to a day");
        if (runner.action == script::RunnerLine::Run && runner.program.empty() && args.empty())
            fuzz::fault("a run taken without a program");
    } else if (error.empty() || !printable(error)) {
        fuzz::fault("the runner's usage error is empty or holds control bytes: " + error);
    }

    std::string query;
    // The arguments "a=1" and "b=2" become "a=1&b=2".
    for (const std::string& a : args) query += (query.empty() ? "" : "&") + a;
    const web::PageParams page = web::parsePageParams(query, {"TLV35", "TLC35", "TINTCARD", "LEAFVIEW"});
    for (const std::string& e : page.errors)
        if (e.empty() || !printable(e)) fuzz::fault("a page message is empty or holds control bytes: " + e);
    for (const std::string& e : web::parseMapParams(query).errors)
        if (e.empty() || !printable(e)) fuzz::fault("a map page message is empty or holds control bytes: " + e);
    return 0;
}
