// CMetaFileDC: a device context that records what is drawn on it as a Windows metafile (the
// 16-bit record stream of WMF files) instead of drawing it. Coordinates are the device's, as the
// drawing layer hands them over; every shape carries the pen and brush in force, every text its
// font, colour, background mode and alignment. Measuring and the capabilities come from an
// attribute context (the screen when none is given), except that the technology is a metafile.
// WritePlaceableMetafile puts the placeable header in front of such a stream.
#pragma once

#include "dc.h"
#include "platform/os/globalmemory.h"

#include <cstdint>
#include <optional>
#include <vector>

// A metafile picture on the clipboard: the mapping mode, the picture's size in hundredths of a
// millimetre, and a global block holding the metafile's bytes.
struct METAFILEPICT {
    LONG mm = 0;
    LONG xExt = 0;
    LONG yExt = 0;
    HGLOBAL hMF = nullptr;
};

class CMetaFileDC : public CDC {
public:
    // attribute: the context that measures text and answers the capabilities; null for the screen.
    explicit CMetaFileDC(CDC* attribute = nullptr);
    ~CMetaFileDC() override;

    // The window origin and extent records (the picture's logical frame).
    void RecordWindow(int x, int y, int width, int height);
    // The finished metafile: the 18-byte header, the records and the end record.
    std::vector<BYTE> Close();

protected:
    void DrawPolyline(const POINT* points, int count) override;
    void DrawPolygon(const POINT* points, int count) override;
    void DrawRectangle(const RECT& r) override;
    void DrawEllipse(const RECT& r) override;
    void DrawSolidRect(const RECT& r, COLORREF color) override;
    void DrawTextAt(int x, int y, std::string_view text) override;
    CSize MeasureText(std::string_view text) const override;
    TEXTMETRICA MeasureFont() const override;
    int DeviceCaps(int index) const override;

private:
    void Record(WORD function, std::initializer_list<WORD> parameters);
    void RecordPoints(WORD function, const POINT* points, int count);
    void UsePen(const LOGPEN& pen);
    void UseBrush(const LOGBRUSH& brush);
    void UseFont(const LOGFONTA& font);

    CDC* m_attribute;
    std::unique_ptr<CDC> m_screen;
    std::vector<WORD> m_words;
    std::uint32_t m_maxRecord = 0;
    std::optional<LOGPEN> m_pen;
    std::optional<LOGBRUSH> m_brush;
    std::optional<LOGFONTA> m_font;
};

// The placeable header (key, frame 0, 0, right, bottom in units per inch, checksum) and the
// metafile after it. Units per inch start at 2540 (right and bottom in hundredths of a
// millimetre) and halve, halving the frame with them, until right and bottom fit in 16 bits.
// The file replaces the path's only once it is complete; FALSE, with the path as it was, when it
// cannot be written.
BOOL WritePlaceableMetafile(LPCSTR path, LONG right, LONG bottom, const std::vector<BYTE>& metafile);
// The 22-byte header alone.
std::vector<BYTE> PlaceableMetafileHeader(LONG right, LONG bottom);
