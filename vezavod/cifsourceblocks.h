// The data blocks of a CIF source as the import reads them: where each begins in the source and
// the text the reader gets of it, made from that block's bytes alone and read a piece at a time
// (CifBlockText), so that the source is read in pieces and not even one block is held whole.
#pragma once

#include "linereader.h"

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
    // are kept for CifBlockText; otherwise every "data_" line begins one. The count, -20 for a
    // block beyond what a position holds, -32 when found answered false.
    int Find(CFile& file, CArray<LONG>& starts, const std::function<bool(int)>& found);

private:
    friend class CifBlockText;
    enum class Lines { TrimmedRight, Kept, Merged };
    Lines m_lines = Lines::TrimmedRight;
    std::string m_globalLines;  // each ending in LF
};

// The text of a block from its bytes in the source (its line to the next block's or the end), as
// lines each ending in LF (a CR before an LF dropped). With a shared global block every line loses
// its leading white space, the lines of a global block are left out and the global block's lines
// follow the block's line; without any global block each line loses its trailing white space; a
// global block that is not shared leaves the lines as they are.
class CifBlockText {
public:
    static constexpr size_t PieceSize = 1 << 20;

    // The block from start to end (a position of the file or beyond its end) of the file, whose
    // blocks were found; the file is read from start on, no further than end, as the pieces are
    // taken.
    CifBlockText(const CifSourceBlocks& blocks, CFile& file, ULONGLONG start, ULONGLONG end);

    // The next piece of the text: whole lines and parts of longer lines, at most a mebibyte of
    // them read from the source (the line ends, white space held from one part to the next and the
    // global block's lines come on top), so that no line is held whole; false, the piece empty,
    // after the last.
    bool Next(std::string& piece);

private:
    // Appends what the reader gets of m_line, a line or a part of one, to the piece.
    void Take(std::string& piece);

    const CifSourceBlocks& m_blocks;
    CLineReader m_reader;  // a line longer than a piece comes in parts of PieceSize characters
    std::string m_line;
    bool m_lineRead = false;  // m_line read and not yet taken
    bool m_endOnly = false;  // m_line read from no more than its line end
    bool m_lineOpen = false;  // the parts taken so far are of a line not yet ended
    bool m_lineHasText = false;  // of the open line, more than white space was taken
    bool m_blockLine = false;  // the open line is a block's line, which the global lines follow
    std::string m_space;  // the white space that ends the open line's parts so far, held
    bool m_inGlobal = false;
};
