// Global memory blocks: the movable blocks handed to the clipboard. A handle stands for a block
// until GlobalFree; a pointer to its bytes comes from GlobalLock.
#pragma once

#include "platform/core/types.h"

#include <cstddef>

using HANDLE = void*;
struct GlobalBlock;
using HGLOBAL = GlobalBlock*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A block of that many bytes, always zero-filled; null when it cannot be had.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block's bytes, null for a handle that is no block.
void* GlobalLock(HGLOBAL block);
// TRUE while the block stays locked.
BOOL GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
// Null once freed; the handle back for one that is no block.
HGLOBAL GlobalFree(HGLOBAL block);
// Whether the handle stands for a block.
bool IsGlobalBlock(const void* handle);
