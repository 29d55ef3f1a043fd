/*
 * Waits for a moment or for a child process while listening for SIGTERM and SIGINT. Both signals
 * are blocked and read from a descriptor, which poll watches beside the timer or the child, so a
 * stop can end a wait early.
 */
#include "apps/tellura/wall_clock.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace tellura::map {

namespace {

sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

WallClock::WallClock() {
    const sigset_t set = stopSignals();
    // Comes before signalfd: an unblocked signal would take its usual action instead of waiting to
    // be read.
    sigprocmask(SIG_BLOCK, &set, nullptr);
    signals_ = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    timer_ = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
}

WallClock::~WallClock() {
    if (timer_ >= 0) ::close(timer_);
    if (signals_ >= 0) ::close(signals_);
}

std::int64_t WallClock::now() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return std::int64_t(t.tv_sec);
}

// Takes in every pending signal until the non-blocking read finds none; the answer then stays
// true.
bool WallClock::stopAsked() {
    signalfd_siginfo info;
    while (::read(signals_, &info, sizeof info) == ssize_t(sizeof info)) stopped_ = true;
    return stopped_;
}

bool WallClock::sleepUntil(std::int64_t seconds) {
    if (stopAsked()) return false;
    itimerspec when{};
    when.it_value.tv_sec = time_t(seconds);
    // Cancelled when someone sets the clock: the caller looks again.
    timerfd_settime(timer_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr);
    pollfd fds[2] = {{timer_, POLLIN, 0}, {signals_, POLLIN, 0}};
    while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
    }
    // A wake by a signal or a set clock leaves no expiry to read, so the result is ignored.
    std::uint64_t expiries;
    (void)!::read(timer_, &expiries, sizeof expiries);
    return !stopAsked();
}

bool WallClock::waitForChild(int pid, int& status) {
    const int child = int(::syscall(SYS_pidfd_open, pid, 0));
    if (child < 0) {
        // An old kernel: wait plainly.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Here the child has ended even when the answer is false.
        return !stopAsked();
    }
    for (;;) {
        pollfd fds[2] = {{child, POLLIN, 0}, {signals_, POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
        }
        // On a stop the child may still be running: it is not reaped and `status` is not set.
        if (stopAsked()) {
            ::close(child);
            return false;
        }
        if (fds[0].revents) break;
    }
    ::close(child);
    // The descriptor became readable because the child ended; this collects its status.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

}  // namespace tellura::map
