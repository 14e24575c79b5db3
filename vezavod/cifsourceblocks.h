// The data blocks of a CIF source as the import reads them: where each begins in the source and
// the text the reader gets of it, made from that block's bytes alone, so that the source is read
// in pieces and only one block's text is held at a time.
#pragma once

#include "platform/core/array.h"
#include "platform/core/types.h"

#include <functional>
#include <string>

class CFile;

class CifSourceBlocks {
public:
    // Reads the source from its start and fills starts with the position of each data block's
    // line; found reports as for the other text sources (CSearchReport). A "data_global" block is
    // shared: when it has lines and lines stand outside it, it begins no structure and its lines
    // are kept for BlockText; otherwise every "data_" line begins one. The count, -20 for a
    // block beyond what a position holds, -32 when found answered false.
    int Find(CFile& file, CArray<LONG>& starts, const std::function<bool(int)>& found);

    // The text of a block from its bytes in the source (its line to the next block's or the end),
    // as lines each ending in LF (a CR before an LF dropped). With a shared global block every
    // line loses its leading white space, the lines of a global block are left out and the
    // global block's lines follow the block's line; without any global block each line loses its
    // trailing white space; a global block that is not shared leaves the lines as they are.
    std::string BlockText(std::string source) const;

private:
    enum class Lines { TrimmedRight, Kept, Merged };
    Lines m_lines = Lines::TrimmedRight;
    std::string m_globalLines;  // each ending in LF
};
