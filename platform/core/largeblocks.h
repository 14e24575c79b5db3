// Storage for the elements of large arrays. A block of a huge page (2 MiB) or more starts on a huge
// page and its whole huge pages are advised to take them, so that filling it faults once per
// huge page instead of once per 4 KiB page: on a virtual machine a first touch of a page costs
// tens of microseconds, and opening a structure of a hundred thousand atoms touches thousands of
// pages of atom and bond records. Smaller blocks come from the heap as usual. Where the system
// gives no huge pages the block simply fills page by page.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

// Throws std::bad_alloc when the memory cannot be had.
void* AllocateLargeBlock(std::size_t bytes);
// bytes as the block was allocated with.
void FreeLargeBlock(void* block, std::size_t bytes) noexcept;

template <class T>
struct LargeBlockAllocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "heap blocks are aligned for T");
    using value_type = T;

    LargeBlockAllocator() = default;
    template <class U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateLargeBlock(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeLargeBlock(static_cast<void*>(p), n * sizeof(T)); }

    template <class U>
    bool operator==(const LargeBlockAllocator<U>&) const noexcept
    {
        return true;
    }
};

// A vector whose storage comes in large blocks: for long lists, whose fresh memory then faults
// once per huge page.
template <class T>
using LargeVector = std::vector<T, LargeBlockAllocator<T>>;
