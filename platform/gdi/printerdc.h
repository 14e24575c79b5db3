// CPrinterDC: the device context of a printer, which here writes its pages into a PDF file through
// Cairo's PDF surface (a printer proper receives that file from the system's spooler). Its pixels
// are the printer's dots; shapes and text stay vectors. The paper is white and cannot be read
// back, so every raster operation draws as it would on white paper (R2_NOP draws nothing).
#pragma once

#include "dc.h"

#include <cairo.h>

#include <memory>

class CReplacementFile;

// More GetDeviceCaps indices: the paper's size and offset in dots. The printable area is the whole
// sheet.
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;

// Paper and orientation of the print set-up.
constexpr short DMPAPER_LETTER = 1;
constexpr short DMPAPER_A4 = 9;
constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;

// What the printer prints on: A4 upright at 600 dots per inch unless chosen otherwise. An unknown
// paper prints on A4.
struct PrintSetup {
    short paperSize = DMPAPER_A4;
    short orientation = DMORIENT_PORTRAIT;
    int dotsPerInch = 600;
};

// The error the document calls return.
constexpr int SP_ERROR = -1;

struct DOCINFOA {
    int cbSize = sizeof(DOCINFOA);
    LPCSTR lpszDocName = nullptr;  // the PDF's title
    LPCSTR lpszOutput = nullptr;  // the file to write, in place of the context's own
    LPCSTR lpszDatatype = nullptr;
    DWORD fwType = 0;
};
using DOCINFO = DOCINFOA;
using LPDOCINFO = DOCINFOA*;

class CPrinterDC : public CDC {
public:
    // Pages go to the PDF file at outputPath unless StartDoc names another.
    CPrinterDC(const PrintSetup& setup, const CString& outputPath);
    ~CPrinterDC() override;

    // A document is written to a file beside the target and takes the target's name only when
    // it ends well, so a failed or aborted print leaves an earlier file as it was. StartDoc
    // returns a positive job number, the others a positive value; all SP_ERROR when out of turn
    // or when the file cannot be written. Drawing outside a page is dropped.
    int StartDoc(LPDOCINFO docInfo);
    int StartDoc(LPCTSTR docName);
    int StartPage();
    int EndPage();
    int EndDoc();
    // Drops the document and its file.
    int AbortDoc();

    // The file of the document last started, else the one given at construction.
    const CString& OutputPath() const { return m_outputPath; }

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
    void DrawImage(const RECT& target, const BitmapData& source, const RECT& from) override;

private:
    // The colour a pen or brush leaves on white paper; false when it leaves nothing.
    bool PaperColor(COLORREF color, COLORREF& result) const;
    void AddOutline(const POINT* points, int count, bool closed) const;
    void StrokeWithPen();
    void FillWithBrush();
    // Removes the surface and the unfinished file.
    void Discard();

    int m_width;
    int m_height;
    int m_dotsPerInch;
    CString m_outputPath;
    std::unique_ptr<CReplacementFile> m_replacement;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    bool m_pageOpen = false;
    int m_pages = 0;
};
