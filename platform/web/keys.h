// The browser's key events as DOS programs read them, the same way the
// desktop window maps its keys. Plain C++ so that it is tested natively.
#pragma once

#include <string_view>

#include "core/pc.h"

namespace tellura::web {

enum class KeyUse {
    Browser,      // not the program's: the browser keeps it (its shortcuts)
    Program,      // `key` goes to the program
    FullScreen,   // F11 or Alt+Enter
};

struct KeyTranslation {
    KeyUse use = KeyUse::Browser;
    Key key;   // the program's key, with KeyUse::Program
};

// `key` is the event's `key` (UTF-8): a key name such as "ArrowUp", or the
// character the keyboard layout produced. Ctrl or Alt alone make a browser
// shortcut; both together are AltGr and type.
KeyTranslation translateKey(std::string_view key, bool ctrl, bool alt, bool meta);

// Keys that stay the browser's on the page although the window passes them
// on, none of the programs reading them: Tab and Shift+Tab move the focus
// on, F1 is the browser's help, F5 reloads.
bool pageLeavesToBrowser(std::string_view key);

}  // namespace tellura::web
