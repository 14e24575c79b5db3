#include "largeblocks.h"

#include <sys/mman.h>

#include <new>

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;

}  // namespace

void* AllocateLargeBlock(std::size_t bytes)
{
    if (bytes < HugePage)
        return ::operator new(bytes);
    // From the heap like any block, so that the sanitizers watch its bounds, but starting on a huge
    // page; its whole huge pages are advised to take them. Only advice: without huge pages the
    // block is used as it is.
    void* block = ::operator new(bytes, std::align_val_t(HugePage));
    madvise(block, bytes / HugePage * HugePage, MADV_HUGEPAGE);
    return block;
}

void FreeLargeBlock(void* block, std::size_t bytes) noexcept
{
    if (bytes < HugePage)
        ::operator delete(block);
    else
        ::operator delete(block, std::align_val_t(HugePage));
}
