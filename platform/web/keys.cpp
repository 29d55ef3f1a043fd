#include "platform/web/keys.h"

#include "core/pc.h"
#include "platform/emu/cp437.h"

namespace tellura::web {

namespace {

// Keys the programs do not use, given as the PC's keyboard gives them.
constexpr char scanF1 = 59, scanInsert = 82, scanDelete = 83;

// The browser names the numeric keypad's keys without Num Lock as the
// keys they stand for, so they need no entries of their own.
struct NamedKey {
    const char* name;
    char plain;   // a control character, or 0
    char scan;    // else an extended key
};
constexpr NamedKey namedKeys[] = {
    {"Enter", key::Enter, 0},      {"Escape", key::Escape, 0},      {"Backspace", key::Backspace, 0},
    {"Tab", '\t', 0},              {"ArrowUp", 0, scan::Up},        {"ArrowDown", 0, scan::Down},
    {"ArrowLeft", 0, scan::Left},  {"ArrowRight", 0, scan::Right},  {"Home", 0, scan::Home},
    {"End", 0, scan::End},         {"PageUp", 0, scan::PgUp},       {"PageDown", 0, scan::PgDn},
    {"Insert", 0, scanInsert},     {"Delete", 0, scanDelete},
};

bool oneCharacter(std::string_view s) {
    if (s.empty()) return false;
    const unsigned char c = static_cast<unsigned char>(s[0]);
    const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return s.size() == length;
}

KeyTranslation program(std::string dos) { return KeyTranslation{KeyUse::Program, std::move(dos)}; }
KeyTranslation extended(char code) { return program(std::string{'\0', code}); }

}  // namespace

KeyTranslation translateKey(std::string_view key, bool ctrl, bool alt, bool meta) {
    if (key == "F11" || (alt && key == "Enter")) return KeyTranslation{KeyUse::FullScreen, {}};
    if (key.size() == 2 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9') return extended(char(scanF1 + key[1] - '1'));
    if (key == "F10") return extended(char(scanF1 + 9));
    for (const NamedKey& k : namedKeys) {
        if (key != k.name) continue;
        return k.plain ? program(std::string(1, k.plain)) : extended(k.scan);
    }
    if (ctrl != alt || meta || !oneCharacter(key)) return {};
    // Characters the PC's keyboard cannot give are dropped, as in the window.
    const std::string cp = emu::utf8ToCp437(key, 0);
    if (cp.size() != 1) return {};
    return program(cp);
}

bool pageLeavesToBrowser(std::string_view key) { return key == "Tab" || key == "F1" || key == "F5"; }

}  // namespace tellura::web
