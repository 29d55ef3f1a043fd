#include "daynight/threads.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace tellura::daynight {

ThreadBands::ThreadBands(int threads)
    : threads_(threads > 0 ? threads : std::max(1, static_cast<int>(std::thread::hardware_concurrency()))) {}

// The calling thread takes the first band; a thread each for the others.
void ThreadBands::run(int count, const std::function<void(int)>& body) const {
    std::vector<std::thread> others;
    others.reserve(static_cast<std::size_t>(std::max(0, count - 1)));
    for (int band = 1; band < count; ++band) others.emplace_back(body, band);
    if (count > 0) body(0);
    for (std::thread& t : others) t.join();
}

}  // namespace tellura::daynight
