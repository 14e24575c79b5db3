/*
 * Keeps zero-filled memory blocks behind handles that are the addresses of their GlobalBlock.
 * GlobalAlloc enters each new block in a set guarded by a mutex, and GlobalFree takes it out
 * again. The functions given a handle look it up in that set before they touch the block.
 */
#include "globalmemory.h"

#include <mutex>
#include <new>
#include <set>
#include <vector>

struct GlobalBlock {
    std::vector<BYTE> bytes;
    int locks = 0;
};

namespace {

std::mutex& BlocksLock()
{
    static std::mutex lock;
    return lock;
}

// The live blocks: a handle that is not one of them is refused rather than followed.
std::set<const void*>& Blocks()
{
    static std::set<const void*> blocks;
    return blocks;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t bytes)
{
    auto* block = new (std::nothrow) GlobalBlock;
    if (!block)
        return nullptr;
    try {
        block->bytes.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        delete block;
        return nullptr;
    }
    // The handle is entered only once its bytes exist, so a failed allocation leaves no trace in
    // the set.
    std::lock_guard lock(BlocksLock());
    Blocks().insert(block);
    return block;
}

bool IsGlobalBlock(const void* handle)
{
    std::lock_guard lock(BlocksLock());
    // Only the address is compared, so a stale or foreign pointer can be asked about without being
    // read.
    return handle && Blocks().count(handle);
}

void* GlobalLock(HGLOBAL block)
{
    if (!IsGlobalBlock(block))
        return nullptr;
    ++block->locks;
    // A block of no bytes still has an address.
    return block->bytes.empty() ? static_cast<void*>(block) : block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block)
{
    if (!IsGlobalBlock(block) || block->locks == 0)
        return FALSE;
    // After two locks the first unlock returns TRUE with one left and the second FALSE; a further
    // one stops at the check above, so the count never goes negative.
    return --block->locks > 0;
}

std::size_t GlobalSize(HGLOBAL block)
{
    return IsGlobalBlock(block) ? block->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    {
        std::lock_guard lock(BlocksLock());
        // Erasing under the mutex decides who deletes: of two threads freeing the same handle one
        // erases it and the other gets the handle back. The lock count is not consulted, so
        // pointers from GlobalLock end here too.
        if (!block || !Blocks().erase(block))
            return block;
    }
    delete block;
    return nullptr;
}
