// The zone found for a position typed on the Change menu, at the edges of
// the map where the finder's frame lies: both editions, from the keys to
// the settings file.
#include "e2e.h"

namespace tellura::e2e {
namespace {

class ZoneAtTheMapEdges : public Installation {};

TEST_F(ZoneAtTheMapEdges, PositionsOnTheFrameGetTheZoneInsideIt) {
    struct Case {
        const char* program;
        const char* latitude;
        const char* longitude;
        const char* zone;
    };
    const Case cases[] = {
        // 180 degrees lies in the zone astride the date line.
        {"TLV35", "10,0", "180,0", "12"},
        {"TLV35", "10,0", "-180,0", "12"},
        {"TLC35", "10,0", "180,0", "12"},
        {"TLC35", "-20,0", "-180,0", "12"},
        // The northernmost and southernmost rows of the map, at 70 E.
        {"TLV35", "79,59", "-70,0", "19"},
        {"TLV35", "-69,59", "-70,0", "19"},
        {"TLC35", "80,0", "-70,0", "19"},
        {"TLC35", "-70,0", "-70,0", "19"},
        {"TLC35", "79,59", "81,42", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.latitude + " " + c.longitude);
        install();
        const bool vga = std::string(c.program) == "TLV35";
        // TLV35 asks P for manual entry, TLC35 N for no gazetteer.
        const std::string script = std::string("wait 1\nkey esc\ntype c\ntype l\n") + (vga ? "type p\n" : "type n\n") +
                                   "line " + c.latitude + "\nline " + c.longitude + "\ntype c\n" +
                                   "expect 1 31 C H A N G E    M E N U\n";
        ASSERT_EQ(run(c.program, script), 0) << runnerMessages();
        EXPECT_EQ(fields(vga ? "TLV35.DAT" : "TLC35.DAT").at(Zone), c.zone);
    }
}

}  // namespace
}  // namespace tellura::e2e
