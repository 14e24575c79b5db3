// Reads a file's lines through one large buffer, each with the position of its first byte, so a
// scan over a large file reads it once. Lines end at LF; a CR before it is dropped. With a piece
// limit a longer line comes in pieces of at most that many characters, as fixed-size line reads
// take it; a line read whole grows as long as the line is, unless a kept limit cuts it: the rest
// of a longer line is read past and dropped.
#pragma once

#include "platform/core/file.h"

#include <climits>
#include <memory>
#include <string>
#include <string_view>

class CLineReader {
public:
    // Reads from the file's current position, at most length bytes; the file stays open and its
    // own.
    explicit CLineReader(CFile& file, size_t pieceLimit = 0, size_t keptLimit = 0, ULONGLONG length = ULLONG_MAX);

    // The next line or piece; false at the end of the file. A read error raises the file's
    // exception.
    bool Next(std::string& line);
    // As Next, for a caller that looks at no more of a line than the kept limit: a view of what
    // Next would give, into the buffer where the line lies in it, valid until the next call.
    bool NextHead(std::string_view& head);
    // File position of the first byte of the line Next gave last.
    ULONGLONG LinePosition() const { return m_linePosition; }
    // File position of the next byte to read.
    ULONGLONG Position() const { return m_bufferPosition + m_begin; }

private:
    bool Fill();

    CFile& m_file;
    size_t m_pieceLimit;
    size_t m_keptLimit;
    std::unique_ptr<char[]> m_buffer;  // left unset: each block read overwrites it
    size_t m_bufferSize;
    size_t m_begin = 0;
    size_t m_end = 0;
    ULONGLONG m_bufferPosition;
    ULONGLONG m_left;  // bytes still to read from the file
    ULONGLONG m_linePosition = 0;
    std::string m_head;  // NextHead's line when it is not whole in the buffer
};
