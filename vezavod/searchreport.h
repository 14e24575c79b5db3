// How a search for the structures of a text source keeps its caller informed: found(count) runs
// after each structure found and after each mebibyte read since the last report, so that the
// progress window can show and Cancel can stop a search through a large source that holds none.
// A source whose first 16 MiB hold no structure's start holds none that the library reads: the
// search gives up there rather than read gigabytes of something else. Only the first mebibyte of
// a line is looked at (CLineReader's kept limit): a source without line ends is not held whole.
#pragma once

#include "platform/core/types.h"

#include <functional>

class CSearchReport {
public:
    static constexpr ULONGLONG Piece = 1 << 20;
    static constexpr ULONGLONG BarrenHead = 16 << 20;

    explicit CSearchReport(const std::function<bool(int)>& found) : m_found(found) {}

    // After a line beginning at position that starts structure count: false when the caller asks
    // to stop.
    bool Found(int count, ULONGLONG position)
    {
        m_next = position + Piece;
        return !m_found || m_found(count);
    }
    // After a line beginning at position that starts none, count found so far: false when the
    // caller asks to stop.
    bool Passed(int count, ULONGLONG position)
    {
        if (position < m_next)
            return true;
        m_next = position + Piece;
        return !m_found || m_found(count);
    }
    // Whether a search that has found count structures before position should give up.
    static bool Barren(int count, ULONGLONG position) { return count == 0 && position >= BarrenHead; }

private:
    const std::function<bool(int)>& m_found;
    ULONGLONG m_next = Piece;
};
