/*
 * Keeps a log of the calls made on a context and answers measurements by integer arithmetic on the
 * font's height alone. CellHeight and CharWidth serve both MeasureText and MeasureFont, so the two
 * agree.
 */
#include "recordingdc.h"

#include <cstdlib>

namespace {

LONG CellHeight(const LOGFONTA& font)
{
    return font.lfHeight == 0 ? 12 : std::abs(font.lfHeight);
}

LONG CharWidth(LONG height)
{
    // Rounds 0.6 of the height in integers: 12 gives 38 / 5 = 7. Fifths never fall on a half, so
    // there are no ties.
    return (3 * height + 2) / 5;
}

}  // namespace

CRecordingDC::CRecordingDC(int width, int height, int pixelsPerInch)
    : m_width(width), m_height(height), m_pixelsPerInch(pixelsPerInch)
{
}

std::vector<DCCall> CRecordingDC::CallsNamed(const char* call) const
{
    std::vector<DCCall> named;
    for (const DCCall& c : m_calls)
        if (c.call == call)
            named.push_back(c);
    return named;
}

void CRecordingDC::NoteCall(const char* call, const LONG* args, int count, std::string_view text) const
{
    // Arguments, text and state are copied, so later changes to the context leave earlier records
    // alone.
    m_calls.push_back({call, std::vector<LONG>(args, args + count), std::string(text), State()});
}

CSize CRecordingDC::MeasureText(std::string_view text) const
{
    const LONG height = CellHeight(DeviceFont());
    return CSize(int(text.size()) * CharWidth(height), height);
}

TEXTMETRICA CRecordingDC::MeasureFont() const
{
    const LOGFONTA font = DeviceFont();
    TEXTMETRICA tm = DescribedTextMetrics(font);
    tm.tmHeight = CellHeight(font);
    // Height 12 gives ascent 10; taking the descent as the remainder, 2, makes the sum exact.
    tm.tmAscent = (4 * tm.tmHeight + 2) / 5;
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmAveCharWidth = CharWidth(tm.tmHeight);
    tm.tmMaxCharWidth = tm.tmAveCharWidth;
    tm.tmDigitizedAspectX = m_pixelsPerInch;
    tm.tmDigitizedAspectY = m_pixelsPerInch;
    return tm;
}

int CRecordingDC::DeviceCaps(int index) const
{
    return index == TECHNOLOGY ? m_technology : RasterDeviceCaps(index, m_width, m_height, m_pixelsPerInch);
}
