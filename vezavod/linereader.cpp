/*
 * Serves lines from a block buffer that Fill reloads once m_begin has caught up with m_end. Next
 * copies a line out and can join it from several blocks, while NextHead gives a view when the
 * line's LF is already in the buffer and otherwise goes through Next. Both advance the same
 * indexes, so their calls can be mixed, but nothing else may move the file between them.
 */
#include "linereader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t BufferSize = 1 << 16;

}  // namespace

CLineReader::CLineReader(CFile& file, size_t pieceLimit, size_t keptLimit, ULONGLONG length)
    : m_file(file), m_pieceLimit(pieceLimit), m_keptLimit(keptLimit),
      m_buffer(std::make_unique_for_overwrite<char[]>(size_t(std::min<ULONGLONG>(BufferSize, length)))),
      m_bufferSize(size_t(std::min<ULONGLONG>(BufferSize, length))), m_bufferPosition(file.GetPosition()),
      m_left(length)
{
}

bool CLineReader::Fill()
{
    // Must come before m_end is overwritten: it still holds the size of the block just used up.
    m_bufferPosition += m_end;
    m_begin = 0;
    const size_t asked = size_t(std::min<ULONGLONG>(m_bufferSize, m_left));
    m_end = m_file.Read(m_buffer.get(), UINT(asked));
    // A file's reading stops short only at its end: no further read is asked of it.
    m_left = m_end < asked ? 0 : m_left - m_end;
    return m_end > 0;
}

bool CLineReader::Next(std::string& line)
{
    line.clear();
    if (m_begin == m_end && !Fill())
        return false;
    m_linePosition = m_bufferPosition + m_begin;
    for (;;) {
        size_t available = m_end - m_begin;
        if (m_pieceLimit)
            available = std::min(available, m_pieceLimit - line.size());
        const char* start = m_buffer.get() + m_begin;
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', available));
        const size_t taken = lf ? size_t(lf - start) : available;
        line.append(start, m_keptLimit ? std::min(taken, m_keptLimit - line.size()) : taken);
        // Moves past everything taken, not just the part kept, so the cut rest of a line never
        // shows up as the next one.
        m_begin += taken;
        if (lf) {
            ++m_begin;
            break;
        }
        if (m_pieceLimit && line.size() == m_pieceLimit)
            return true;
        // A last line without LF ends here and is still returned; the following call gives false.
        if (m_begin == m_end && !Fill())
            break;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool CLineReader::NextHead(std::string_view& head)
{
    if (m_begin == m_end && !Fill())
        return false;
    const char* const start = m_buffer.get() + m_begin;
    const void* const lf = m_pieceLimit ? nullptr : std::memchr(start, '\n', m_end - m_begin);
    if (!lf) {
        const bool read = Next(m_head);
        head = m_head;
        return read;
    }
    m_linePosition = m_bufferPosition + m_begin;
    const size_t length = size_t(static_cast<const char*>(lf) - start);
    m_begin += length + 1;
    head = std::string_view(start, m_keptLimit ? std::min(length, m_keptLimit) : length);
    if (!head.empty() && head.back() == '\r')
        head.remove_suffix(1);
    return true;
}
