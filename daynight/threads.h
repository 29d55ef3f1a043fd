// A BandRunner on threads of its own, for hosts that have them (not the
// browser build).
#pragma once

#include "daynight/daynight.h"

namespace tellura::daynight {

class ThreadBands : public BandRunner {
public:
    // 0: as many as the machine has cores.
    explicit ThreadBands(int threads = 0);
    int bands() const override { return threads_; }
    void run(int count, const std::function<void(int band)>& body) const override;

private:
    int threads_;
};

}  // namespace tellura::daynight
