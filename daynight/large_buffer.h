// Storage for whole maps and pictures. A 3840 × 2160 picture touches some
// 160 MB of fresh memory; in 4 KiB pages the kernel's page faults and
// zeroing cost more than drawing it. Blocks of a few megabytes or more are
// therefore aligned to 2 MiB and offered to the kernel for huge pages where
// it takes such advice (Linux), which is also what a later free returns.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tellura::daynight {

template <typename T>
struct LargeBlockAllocator {
    using value_type = T;
    static constexpr std::size_t hugePage = std::size_t(2) << 20;
    static constexpr std::size_t threshold = 2 * hugePage;

    LargeBlockAllocator() = default;
    template <typename U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < threshold) return static_cast<T*>(::operator new(bytes));
        const std::size_t rounded = (bytes + hugePage - 1) / hugePage * hugePage;
        void* p = std::aligned_alloc(hugePage, rounded);
        if (!p) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        ::madvise(p, rounded, MADV_HUGEPAGE);   // advice only: a refusal changes nothing
#endif
        return static_cast<T*>(p);
    }

    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) < threshold)
            ::operator delete(p);
        else
            std::free(p);
    }

    template <typename U>
    bool operator==(const LargeBlockAllocator<U>&) const noexcept {
        return true;
    }
};

template <typename T>
using LargeBuffer = std::vector<T, LargeBlockAllocator<T>>;

}  // namespace tellura::daynight
