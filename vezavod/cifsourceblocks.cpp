#include "cifsourceblocks.h"

#include "convert.h"
#include "formatrecognition.h"
#include "linereader.h"
#include "searchreport.h"
#include "textfields.h"

#include "platform/core/file.h"

#include <climits>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view WhiteSpace = " \t\n\v\f\r";

std::string_view TrimWhiteLeft(std::string_view line)
{
    const size_t first = line.find_first_not_of(WhiteSpace);
    return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

std::string_view TrimWhiteRight(std::string_view line)
{
    const size_t last = line.find_last_not_of(WhiteSpace);
    return last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
}

bool IsGlobalLine(std::string_view line)
{
    return BeginsNoCase(TrimWhiteLeft(line), "data_global");
}

// Calls take(line) for every line of the text.
template <typename Take>
void ForEachLine(std::string_view text, Take take)
{
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            take(text.substr(pos));
            return;
        }
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        take(line);
        pos = end + 1;
    }
}

void AppendLine(std::string& text, std::string_view line)
{
    text += line;
    text += '\n';
}

// The bytes of the file from start to end (its end when end is ULLONG_MAX).
std::string ReadRange(CFile& file, ULONGLONG start, ULONGLONG end)
{
    if (end == ULLONG_MAX)
        end = file.GetLength();
    std::string text(end > start ? size_t(end - start) : 0, '\0');
    file.Seek(LONGLONG(start), CFile::begin);
    text.resize(file.Read(text.data(), UINT(text.size())));
    return text;
}

// The file at the position, for a reader made on it.
CFile& SeekTo(CFile& file, ULONGLONG position)
{
    file.Seek(LONGLONG(position), CFile::begin);
    return file;
}

}  // namespace

int CifSourceBlocks::Find(CFile& file, CArray<LONG>& starts, const std::function<bool(int)>& found)
{
    starts.RemoveAll();
    m_lines = Lines::TrimmedRight;
    m_globalLines.clear();
    file.SeekToBegin();

    // Every block line with whether it begins a global block; each global block from its line to
    // the next block line.
    std::vector<std::pair<LONG, bool>> blockLines;
    std::vector<std::pair<ULONGLONG, ULONGLONG>> globalBlocks;
    bool inGlobal = false, globalHasLines = false, linesOutside = false;
    int structures = 0;
    CSearchReport report(found);
    CLineReader reader(file, 0, CSearchReport::Piece);
    std::string line;
    while (reader.Next(line)) {
        const ULONGLONG position = reader.LinePosition();
        if (!IsCifBlockLine(line)) {
            (inGlobal ? globalHasLines : linesOutside) = true;
            if (CSearchReport::Barren(int(blockLines.size()), position))
                return 0;
            if (!report.Passed(structures, position))
                return ConvertUserBreak;
            continue;
        }
        if (position > ULONGLONG(INT32_MAX))
            return ConvertReadError;
        if (inGlobal)
            globalBlocks.back().second = position;
        inGlobal = IsGlobalLine(line);
        blockLines.emplace_back(LONG(position), inGlobal);
        if (inGlobal) {
            globalBlocks.emplace_back(position, ULLONG_MAX);
        } else {
            linesOutside = true;
            if (!report.Found(++structures, position))
                return ConvertUserBreak;
        }
    }

    if (!globalBlocks.empty())
        m_lines = globalHasLines && linesOutside ? Lines::Merged : Lines::Kept;
    if (m_lines == Lines::Merged)
        for (const auto& [start, end] : globalBlocks) {
            const std::string global = ReadRange(file, start, end);
            // The global block's lines without its own line.
            ForEachLine(global, [this](std::string_view text) {
                if (!IsGlobalLine(text))
                    AppendLine(m_globalLines, TrimWhiteLeft(text));
            });
        }
    for (const auto& [position, global] : blockLines)
        if (!global || m_lines != Lines::Merged)
            starts.Add(position);
    return int(starts.GetSize());
}

CifBlockText::CifBlockText(const CifSourceBlocks& blocks, CFile& file, ULONGLONG start, ULONGLONG end)
    : m_blocks(blocks), m_reader(SeekTo(file, start), PieceSize, 0, end > start ? end - start : 0)
{
}

bool CifBlockText::Next(std::string& piece)
{
    piece.clear();
    while (piece.size() < PieceSize) {
        if (!m_lineRead) {
            const ULONGLONG from = m_reader.Position();
            if (!m_reader.Next(m_line)) {
                if (!m_lineOpen)
                    break;
                m_line.clear();  // the source ends right after a part of a longer line
            }
            m_endOnly = m_reader.Position() - from <= 1;
            m_lineRead = true;
        }
        // A line that would make the piece long begins the next one.
        if (!piece.empty() && piece.size() + m_line.size() > PieceSize)
            break;
        Take(piece);
        m_lineRead = false;
    }
    return !piece.empty();
}

void CifBlockText::Take(std::string& piece)
{
    using Lines = CifSourceBlocks::Lines;
    const Lines lines = m_blocks.m_lines;
    const bool lineBegins = !m_lineOpen;
    m_lineOpen = m_line.size() == PieceSize;
    std::string_view part = m_line;
    if (lines == Lines::Merged) {
        // Outside the global blocks, each line without its leading white space; after each
        // block's line come the global block's lines.
        if (lineBegins) {
            const std::string_view start = TrimWhiteLeft(part);
            m_blockLine = BeginsNoCase(start, "data_");
            m_inGlobal = IsGlobalLine(start) || (m_inGlobal && !m_blockLine);
        }
        if (m_inGlobal)
            return;
        if (!m_lineHasText)
            part = TrimWhiteLeft(part);
    }
    // White space at a part's end is held until the line goes on after it: it may be the line's
    // trailing white space, or the CR of its line end.
    if (!m_lineOpen && m_endOnly && m_space.ends_with('\r'))
        m_space.pop_back();
    const std::string_view text = !m_lineOpen && lines != Lines::TrimmedRight ? part : TrimWhiteRight(part);
    if (!text.empty()) {
        piece += m_space;
        piece += text;
        m_space.clear();
        m_lineHasText = true;
    }
    if (m_lineOpen) {
        m_space += part.substr(text.size());
        return;
    }
    if (lines != Lines::TrimmedRight)
        piece += m_space;
    piece += '\n';
    if (m_blockLine)
        piece += m_blocks.m_globalLines;
    m_space.clear();
    m_lineHasText = false;
}
