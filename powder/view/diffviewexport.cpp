// The diagram leaves the pane: onto the clipboard as a bitmap and a metafile picture, into a
// placeable metafile or a bitmap file.
#include "diffview.h"

#include "document/files/savedialogs.h"
#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "model/filehelpers.h"

#include "platform/gdi/memdc.h"
#include "platform/gdi/metafiledc.h"
#include "platform/os/replacefile.h"
#include "platform/ui/app.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/progress.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// These numbers are one-based because OnSaveGraphicsAs indexes its extension list with the format
// minus 1: 1 picks "wmf", 2 picks "bmp". The chosen number is also kept in the configuration, so
// renumbering would misread saved settings.
constexpr int SaveMetafileIndex = 1;
constexpr int SaveBitmapIndex = 2;

// Metafiles are drawn at 300 dots per inch.
constexpr float MetafilePixelsPerCm = 118.11024f;

// Appends low byte first whatever the machine's byte order: 0x4D42 goes out as 42 4D, the letters
// BM that open a bitmap file.
void PutWord(std::vector<BYTE>& out, std::uint16_t value)
{
    out.push_back(BYTE(value & 0xFF));
    out.push_back(BYTE(value >> 8));
}

void PutLong(std::vector<BYTE>& out, std::uint32_t value)
{
    PutWord(out, std::uint16_t(value & 0xFFFF));
    PutWord(out, std::uint16_t(value >> 16));
}

}  // namespace

// The caller owns the returned handle and must delete it or hand it to the clipboard. An empty
// client area or a bitmap that cannot be made gives null.
HBITMAP CDiffView::CaptureBitmap()
{
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return nullptr;
    CDC* windowDC = GetDC();
    CDC memory;
    memory.CreateCompatibleDC(windowDC);
    CBitmap bitmap;
    // The window's DC sets the colour format here; a fresh memory DC holds a one-pixel monochrome
    // bitmap, and a bitmap compatible with it would be monochrome too.
    const BOOL made = bitmap.CreateCompatibleBitmap(windowDC, client.Width(), client.Height());
    ReleaseDC(windowDC);
    if (!made)
        return nullptr;
    // Painted through the screen path: what the pane shows, without reading the display back.
    CBitmap* old = memory.SelectObject(&bitmap);
    OnDraw(&memory);
    // The bitmap has to leave the DC before it is detached, since GetDIBits and the clipboard both
    // need a bitmap that is selected nowhere.
    memory.SelectObject(old);
    return bitmap.Detach();
}

BOOL CDiffView::WriteBitmap(LPCSTR path)
{
    HBITMAP captured = CaptureBitmap();
    if (!captured)
        return FALSE;
    BITMAP description;
    GetObject(captured, sizeof(BITMAP), &description);
    const LONG width = description.bmWidth;
    const LONG height = description.bmHeight;
    BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biBitCount = 32;
    // Rows of 32-bit pixels need no padding: 100 by 50 pixels take 20000 bytes, and with the 54
    // header bytes the file has 20054.
    const std::uint32_t imageSize = std::uint32_t(DibRowBytes(width, 32)) * std::uint32_t(height);
    std::vector<BYTE> file;
    file.reserve(54 + imageSize);
    PutWord(file, 0x4D42);
    PutLong(file, 54 + imageSize);
    PutWord(file, 0);
    PutWord(file, 0);
    // Pixels start after the 14-byte file header and the 40-byte info header, whose own size is
    // the next value written.
    PutLong(file, 54);
    PutLong(file, 40);
    PutLong(file, std::uint32_t(width));
    // A negative height marks the rows as stored from the top down, in agreement with the biHeight
    // passed to GetDIBits.
    PutLong(file, std::uint32_t(-height));
    PutWord(file, 1);
    PutWord(file, 32);
    PutLong(file, BI_RGB);
    PutLong(file, imageSize);
    for (int i = 0; i < 4; ++i)
        PutLong(file, 0);
    file.resize(54 + imageSize);
    CDC* windowDC = GetDC();
    const int lines = GetDIBits(windowDC, captured, 0, UINT(height), file.data() + 54, &info, DIB_RGB_COLORS);
    ReleaseDC(windowDC);
    DeleteObject(captured);
    // A row count short of the height ends the expression early, so the file at path is not
    // touched unless all rows arrived.
    return lines == height && ReplaceFileContent(path, file.data(), file.size());
}

// A null path sends the picture to the clipboard, which the caller must already have opened. The
// painter reads its scale and size from members, so these are overwritten with metafile values and
// left that way; both callers run Redraw afterwards.
BOOL CDiffView::WriteMetafile(LPCSTR path)
{
    CRect client;
    GetClientRect(&client);
    CDC* clientDC = GetDC();
    const int dpiX = clientDC->GetDeviceCaps(LOGPIXELSX);
    const int dpiY = clientDC->GetDeviceCaps(LOGPIXELSY);
    float screenX = float(dpiX) / 2.54f, screenY = float(dpiY) / 2.54f;
    if (dpiX < 1 || dpiY < 1)
        screenX = screenY = 1.0f;
    pixelsPerCmX = pixelsPerCmY = MetafilePixelsPerCm;
    const float sx = MetafilePixelsPerCm / screenX;
    const float sy = MetafilePixelsPerCm / screenY;
    // The picture's size is in hundredths of a millimetre, 2540 to the inch: 960 pixels at 96 dots
    // per inch become 25400.
    const LONG w = LONG(client.Width() * 2540.0 / std::max(1, dpiX));
    const LONG h = LONG(client.Height() * 2540.0 / std::max(1, dpiY));

    // At 96 dots per inch the factor is about 3.125, so a client area 800 pixels wide is recorded
    // about 2500 units wide.
    clientRect = CRect(client.left, client.top, int(float(client.right) * sx), int(float(client.bottom) * sy));
    CMetaFileDC metafile(clientDC);
    metafile.RecordWindow(0, 0, clientRect.Width(), clientRect.Height());
    metafile.SelectStockObject(BLACK_PEN);
    metafile.SelectStockObject(HOLLOW_BRUSH);
    metafile.SetBkColor(RGB(0, 0, 0));
    metafile.SetBkMode(OPAQUE);
    PaintDiagram(&metafile);
    ReleaseDC(clientDC);
    const std::vector<BYTE> bytes = metafile.Close();
    if (path)
        return WritePlaceableMetafile(path, w, h, bytes);

    HGLOBAL bits = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    if (!bits || !block) {
        GlobalFree(bits);
        GlobalFree(block);
        return FALSE;
    }
    std::copy(bytes.begin(), bytes.end(), static_cast<BYTE*>(GlobalLock(bits)));
    GlobalUnlock(bits);
    auto* picture = static_cast<METAFILEPICT*>(GlobalLock(block));
    *picture = METAFILEPICT{MM_ANISOTROPIC, w, h, bits};
    GlobalUnlock(block);
    // Once this call succeeds the system owns the block and the bits it refers to; only after a
    // failure are they still ours to free.
    if (!SetClipboardData(CF_METAFILEPICT, block)) {
        GlobalFree(bits);
        GlobalFree(block);
        return FALSE;
    }
    return TRUE;
}

void CDiffView::OnEditCopy()
{
    if (!OpenClipboard()) {
        AfxMessageBox(IDS_CLIPBOARD_BUSY, MB_OK);
        return;
    }
    EmptyClipboard();
    HBITMAP captured = CaptureBitmap();
    BOOL done = captured && SetClipboardData(CF_BITMAP, captured) != nullptr;
    // A bitmap the clipboard accepted belongs to the system, so only a refused one is deleted.
    if (captured && !done)
        DeleteObject(captured);
    // The call stands before the && so that the metafile is offered even when the bitmap failed;
    // success is reported only for both.
    done = WriteMetafile(nullptr) && done;
    ShowStatus(done ? IDS_DIAGRAM_COPIED : IDS_DIAGRAM_COPY_FAILED);
    CloseClipboard();
    Redraw();
}

BOOL CDiffView::SaveGraphics(int format, const CString& path)
{
    if (format == SaveMetafileIndex) {
        CurrentProgress().BeginProgress(-1);
        ShowStatus(IDS_WRITING_METAFILE);
        const BOOL written = WriteMetafile(path);
        CurrentProgress().EndProgress(0, 0, -1);
        ShowStatus(written ? IDS_SUCCESS : IDS_METAFILE_FAILED);
        Redraw();
        return written;
    }
    if (format == SaveBitmapIndex) {
        Redraw();
        if (WriteBitmap(path))
            return TRUE;
        CString text;
        text.Format("Cannot write the bitmap file %s.", path.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    return FALSE;
}

void CDiffView::OnSaveGraphicsAs()
{
    static const char* const extensions[] = {"wmf", "bmp"};
    const int remembered = theConf.Files.SaveDiagramFormat;
    CString name = GetDocument() ? GetDocument()->GetPathName() : CString();
    if (name.IsEmpty() && GetDocument())
        name = GetDocument()->GetTitle();
    // Without a remembered format there is no index into the list, and the name gets a wildcard
    // extension.
    ReplaceFileExtension(name, remembered == 1 || remembered == 2 ? extensions[remembered - 1] : "???");
    CFileSaveGraphicsDlg dialog(DiagramExportSave, name);
    CString path;
    int format = remembered;
    if (!AskSavePath(dialog, format, path))
        return;
    // The choice is stored before writing, so it is remembered even if the export then fails.
    theConf.Files.SaveDiagramFormat = format;
    SaveGraphics(format, path);
}
