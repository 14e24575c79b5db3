#include "largeblocks.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;

// Whole huge pages: a last part of one would be filled page by page.
std::size_t MappedLength(std::size_t bytes)
{
    return (bytes + HugePage - 1) / HugePage * HugePage;
}

}  // namespace

void* AllocateLargeBlock(std::size_t bytes)
{
    if (bytes < HugePage)
        return ::operator new(bytes);
    const std::size_t length = MappedLength(bytes);
    if (length > SIZE_MAX - HugePage)
        throw std::bad_alloc();
    // A huge page more than asked for, so that an aligned start lies inside; the slack on either
    // side goes back at once.
    void* mapped = mmap(nullptr, length + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (at + HugePage - 1) / HugePage * HugePage;
    if (start > at)
        munmap(mapped, start - at);
    const std::size_t tail = at + length + HugePage - (start + length);
    if (tail > 0)
        munmap(reinterpret_cast<void*>(start + length), tail);
    void* block = reinterpret_cast<void*>(start);
    // Only advice: without huge pages the block is used as it is.
    madvise(block, length, MADV_HUGEPAGE);
    return block;
}

void FreeLargeBlock(void* block, std::size_t bytes) noexcept
{
    if (block == nullptr)
        return;
    if (bytes < HugePage) {
        ::operator delete(block);
        return;
    }
    munmap(block, MappedLength(bytes));
}
