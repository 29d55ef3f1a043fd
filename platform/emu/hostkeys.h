// The keys the hosts turn into what a DOS program reads, one row each:
//   the window's SDL key,
//   the page's key name (nullptr where the browser already names the key
//     as the one it stands for: the keypad without Num Lock),
//   the scripted runner's name (nullptr: not named there),
//   and the PC's key: Plain with a control character, Extended with the scan
//   code that follows a zero; Keypad is an extended key that only a keypad
//   without Num Lock gives (with it the keypad types digits).
// Each host expands the columns it needs. The SDL column names SDL's
// constants, so only platform/sdl, which has SDL's header, expands it.
// Characters come as text from each host; full screen and the picture key
// are the hosts' own.
#pragma once

#include "core/pc.h"

namespace tellura::emu {

enum class PcKeyKind { Plain, Extended, Keypad };

// Extended keys the programs do not use, as the PC's keyboard gives them.
inline constexpr char scanF1 = 59, scanInsert = 82, scanDelete = 83;

}  // namespace tellura::emu

// ROW(sdl, page, script, kind, code)
#define TELLURA_HOST_KEYS(ROW)                                                      \
    ROW(SDLK_RETURN, "Enter", "ENTER", Plain, key::Enter)                           \
    ROW(SDLK_KP_ENTER, nullptr, nullptr, Plain, key::Enter)                         \
    ROW(SDLK_ESCAPE, "Escape", "ESC", Plain, key::Escape)                           \
    ROW(SDLK_BACKSPACE, "Backspace", "BACKSPACE", Plain, key::Backspace)            \
    ROW(SDLK_TAB, "Tab", "TAB", Plain, '\t')                                        \
    ROW(SDLK_UP, "ArrowUp", "UP", Extended, scan::Up)                               \
    ROW(SDLK_DOWN, "ArrowDown", "DOWN", Extended, scan::Down)                       \
    ROW(SDLK_LEFT, "ArrowLeft", "LEFT", Extended, scan::Left)                       \
    ROW(SDLK_RIGHT, "ArrowRight", "RIGHT", Extended, scan::Right)                   \
    ROW(SDLK_HOME, "Home", "HOME", Extended, scan::Home)                            \
    ROW(SDLK_END, "End", "END", Extended, scan::End)                                \
    ROW(SDLK_PAGEUP, "PageUp", "PGUP", Extended, scan::PgUp)                        \
    ROW(SDLK_PAGEDOWN, "PageDown", "PGDN", Extended, scan::PgDn)                    \
    ROW(SDLK_INSERT, "Insert", "INS", Extended, emu::scanInsert)                    \
    ROW(SDLK_DELETE, "Delete", "DEL", Extended, emu::scanDelete)                    \
    ROW(SDLK_F1, "F1", "F1", Extended, emu::scanF1)                                 \
    ROW(SDLK_F2, "F2", "F2", Extended, emu::scanF1 + 1)                             \
    ROW(SDLK_F3, "F3", "F3", Extended, emu::scanF1 + 2)                             \
    ROW(SDLK_F4, "F4", "F4", Extended, emu::scanF1 + 3)                             \
    ROW(SDLK_F5, "F5", "F5", Extended, emu::scanF1 + 4)                             \
    ROW(SDLK_F6, "F6", "F6", Extended, emu::scanF1 + 5)                             \
    ROW(SDLK_F7, "F7", "F7", Extended, emu::scanF1 + 6)                             \
    ROW(SDLK_F8, "F8", "F8", Extended, emu::scanF1 + 7)                             \
    ROW(SDLK_F9, "F9", "F9", Extended, emu::scanF1 + 8)                             \
    ROW(SDLK_F10, "F10", "F10", Extended, emu::scanF1 + 9)                          \
    ROW(SDLK_KP_8, nullptr, nullptr, Keypad, scan::Up)                              \
    ROW(SDLK_KP_2, nullptr, nullptr, Keypad, scan::Down)                            \
    ROW(SDLK_KP_4, nullptr, nullptr, Keypad, scan::Left)                            \
    ROW(SDLK_KP_6, nullptr, nullptr, Keypad, scan::Right)                           \
    ROW(SDLK_KP_7, nullptr, nullptr, Keypad, scan::Home)                            \
    ROW(SDLK_KP_1, nullptr, nullptr, Keypad, scan::End)                             \
    ROW(SDLK_KP_9, nullptr, nullptr, Keypad, scan::PgUp)                            \
    ROW(SDLK_KP_3, nullptr, nullptr, Keypad, scan::PgDn)                            \
    ROW(SDLK_KP_0, nullptr, nullptr, Keypad, emu::scanInsert)                       \
    ROW(SDLK_KP_PERIOD, nullptr, nullptr, Keypad, emu::scanDelete)
