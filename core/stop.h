// Ways a program ends other than returning from its main function.
#pragma once

#include <stdexcept>
#include <string>

namespace tellura {

// A missing or unreadable file, a failed write: the program stops with a
// message naming the file, what is wrong and what to do about it.
class FatalStop : public std::runtime_error {
public:
    explicit FatalStop(const std::string& message) : std::runtime_error(message) {}
};

[[noreturn]] inline void fatalStop(const std::string& message) { throw FatalStop(message); }

// The user closed the window (or the scripted run ended). Thrown out of
// TextConsole::inkey(); a program catches it at its top and runs its quit
// clean-up without waiting for a key.
class WindowClosed : public std::exception {
public:
    const char* what() const noexcept override { return "window closed"; }
};

}  // namespace tellura
