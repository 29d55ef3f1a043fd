/*
 * Turns whatever exception is in flight into one line on stderr and exit status 1, rethrowing it
 * to learn its type.
 */
#include "core/stop.h"

#include <cstdio>
#include <new>

namespace tellura {

const char* const faultAdvice =
    "Start it again; if it happens again, please report it together with the files of the working directory.";

int reportEscapedException(const char* name) noexcept {
    // Written piece by piece: building a string could fail again.
    auto say = [name](const char* what, const char* detail, const char* advice) {
        std::fputs(name, stderr);
        std::fputs(": ", stderr);
        std::fputs(what, stderr);
        if (detail) {
            std::fputs(" (", stderr);
            std::fputs(detail, stderr);
            std::fputs(")", stderr);
        }
        if (advice) {
            std::fputs(". ", stderr);
            std::fputs(advice, stderr);
        }
        std::fputs("\n", stderr);
        std::fflush(stderr);
    };
    try {
        // Rethrows the exception the caller is handling, so this ends in std::terminate when there
        // is none. The handlers go from derived to base: placed after std::exception, the
        // FatalStop handler would never be reached, and its message would gain the fault wording
        // and advice.
        throw;
    } catch (const std::bad_alloc&) {
        say("the program met a fault it cannot recover from", "memory ran out", faultAdvice);
    } catch (const FatalStop& stop) {
        say(stop.what(), nullptr, nullptr);
    } catch (const std::exception& fault) {
        say("the program met a fault it cannot recover from", fault.what(), faultAdvice);
    } catch (...) {
        say("the program met a fault it cannot recover from", nullptr, faultAdvice);
    }
    return 1;
}

}  // namespace tellura
