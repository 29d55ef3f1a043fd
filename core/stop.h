// Ways a program ends other than returning from its main function.
#pragma once

#include <stdexcept>
#include <utility>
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

// What to do after a fault the program cannot recover from.
extern const char* const faultAdvice;

// Prints "NAME: " and what the exception being handled says, as the
// programs' one message for what escaped them (memory running out, a
// thread that cannot start, a fault), and returns status 1. Allocates
// nothing, so it works when memory has run out. Call it only in a catch.
int reportEscapedException(const char* name) noexcept;

// What every main ends in: runs `body` (which builds the machine and
// everything else) and turns any exception that escapes it into
// reportEscapedException's message and status 1, never an abort.
template <typename Body>
int guardedMain(const char* name, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return reportEscapedException(name);
    }
}

}  // namespace tellura
