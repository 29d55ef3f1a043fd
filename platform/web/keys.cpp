#include "platform/web/keys.h"

#include "core/pc.h"
#include "platform/emu/cp437.h"
#include "platform/emu/hostkeys.h"

namespace tellura::web {

namespace {

// The browser names the numeric keypad's keys without Num Lock as the
// keys they stand for, so those rows have no name here.
struct NamedKey {
    const char* name;
    emu::PcKeyKind kind;
    char code;
};
constexpr NamedKey namedKeys[] = {
#define TELLURA_PAGE_ROW(sdl, page, script, kind, code) {page, emu::PcKeyKind::kind, char(code)},
    TELLURA_HOST_KEYS(TELLURA_PAGE_ROW)
#undef TELLURA_PAGE_ROW
};

bool oneCharacter(std::string_view s) {
    if (s.empty()) return false;
    const unsigned char c = static_cast<unsigned char>(s[0]);
    const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return s.size() == length;
}

KeyTranslation program(Key key) { return KeyTranslation{KeyUse::Program, key}; }

}  // namespace

KeyTranslation translateKey(std::string_view key, bool ctrl, bool alt, bool meta) {
    if (key == "F11" || (alt && key == "Enter")) return KeyTranslation{KeyUse::FullScreen, {}};
    for (const NamedKey& k : namedKeys) {
        if (!k.name || key != k.name) continue;
        return program(k.kind == emu::PcKeyKind::Plain ? Key::typed(k.code) : Key::extended(k.code));
    }
    if (ctrl != alt || meta || !oneCharacter(key)) return {};
    // Characters the PC's keyboard cannot give are dropped, as in the window.
    const std::string cp = emu::utf8ToCp437(key, 0);
    if (cp.size() != 1) return {};
    return program(Key::typed(cp[0]));
}

bool pageLeavesToBrowser(std::string_view key) { return key == "Tab" || key == "F1" || key == "F5"; }

}  // namespace tellura::web
