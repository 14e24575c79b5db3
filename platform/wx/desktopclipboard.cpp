/*
 * Passes text and pictures between the program and the toolkit's clipboard, converting each on the
 * way. Offer puts both forms into one composite object, and Take reads back whichever forms the
 * desktop has. Both record the contents in the same two members, which is how Take tells new
 * contents from those already known. Each holds the clipboard open through a locker that closes it
 * on every return.
 */
#include "desktopclipboard.h"

#include "codepage.h"
#include "platform/gdi/bitmap.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/wx.h>

#include <cstring>

namespace {

constexpr std::size_t kHeader = sizeof(BITMAPINFOHEADER);

int RowBytes(int width)
{
    // Rows of a DIB are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored
    // in 16.
    return (width * 3 + 3) / 4 * 4;
}

// The picture of a packed 24-bit DIB; an empty image for any other.
wxImage ImageOfDib(const std::vector<BYTE>& dib)
{
    BITMAPINFOHEADER header;
    if (dib.size() < kHeader)
        return {};
    std::memcpy(&header, dib.data(), kHeader);
    const int width = header.biWidth, height = std::abs(header.biHeight);
    if (header.biBitCount != 24 || width <= 0 || height <= 0 ||
        dib.size() < kHeader + std::size_t(RowBytes(width)) * std::size_t(height))
        return {};
    wxImage image(width, height, false);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < height; ++y) {
        // A positive height means the bottom row is stored first, so with 4 rows the picture's row
        // 0 is stored row 3; a negative height means the rows already run from the top.
        const int stored = header.biHeight > 0 ? height - 1 - y : y;
        const BYTE* row = dib.data() + kHeader + std::size_t(stored) * std::size_t(RowBytes(width));
        for (int x = 0; x < width; ++x, rgb += 3) {
            rgb[0] = row[3 * x + 2];
            rgb[1] = row[3 * x + 1];
            rgb[2] = row[3 * x];
        }
    }
    return image;
}

std::vector<BYTE> DibOfImage(const wxImage& image)
{
    const int width = image.GetWidth(), height = image.GetHeight();
    // The vector starts zeroed, so the padding is the same for equal pictures; Take compares the
    // bytes as a whole and depends on that.
    std::vector<BYTE> dib(kHeader + std::size_t(RowBytes(width)) * std::size_t(height));
    BITMAPINFOHEADER header{};
    header.biSize = DWORD(kHeader);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biSizeImage = DWORD(dib.size() - kHeader);
    std::memcpy(dib.data(), &header, kHeader);
    const unsigned char* rgb = image.GetData();
    for (int y = 0; y < height; ++y) {
        BYTE* row = dib.data() + kHeader + std::size_t(height - 1 - y) * std::size_t(RowBytes(width));
        for (int x = 0; x < width; ++x, rgb += 3) {
            row[3 * x] = rgb[2];
            row[3 * x + 1] = rgb[1];
            row[3 * x + 2] = rgb[0];
        }
    }
    return dib;
}

std::string WithoutCarriageReturns(const std::string& text)
{
    // Only a carriage return directly before a line feed is dropped; one standing alone is kept as
    // text.
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lines += text[i];
    return lines;
}

std::string WithCarriageReturns(const std::string& text)
{
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        // A line feed that already has its carriage return is left alone, so "a\nb\r\n" becomes
        // "a\r\nb\r\n" with nothing doubled.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            lines += '\r';
        lines += text[i];
    }
    return lines;
}

}  // namespace

void ScreenClipboard::Offer(const std::optional<CString>& text, const std::optional<std::vector<BYTE>>& picture)
{
    // Recorded so that an offer which comes back from the desktop unchanged is not taken as new by
    // Take.
    m_text = text;
    m_picture = picture;
    wxClipboardLocker open(wxTheClipboard);
    if (!open)
        return;
    if (!text && !picture) {
        wxTheClipboard->Clear();
        return;
    }
    auto* data = new wxDataObjectComposite;
    if (text)
        data->Add(new wxTextDataObject(wxString::FromUTF8(WithoutCarriageReturns(Utf8FromAnsi(*text)))), true);
    if (picture) {
        const wxImage image = ImageOfDib(*picture);
        // The picture is the preferred format only when there is no text with it. The composite
        // owns the objects added to it, and SetData below takes over the composite.
        if (image.IsOk())
            data->Add(new wxBitmapDataObject(wxBitmap(image)), !text);
    }
    wxTheClipboard->SetData(data);
}

// A parameter is set only when its format is found, so the caller should pass both in empty for
// the comparison to reflect the desktop. They may have been filled even when the result is FALSE,
// if the contents were already known.
BOOL ScreenClipboard::Take(std::optional<CString>& text, std::optional<std::vector<BYTE>>& picture)
{
    wxClipboardLocker open(wxTheClipboard);
    if (!open)
        return FALSE;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            text = AnsiFromUtf8(WithCarriageReturns(data.GetText().utf8_string()));
    }
    if (wxTheClipboard->IsSupported(wxDF_BITMAP)) {
        wxBitmapDataObject data;
        if (wxTheClipboard->GetData(data) && data.GetBitmap().IsOk())
            picture = DibOfImage(data.GetBitmap().ConvertToImage());
    }
    if ((!text && !picture) || (text == m_text && picture == m_picture))
        return FALSE;
    m_text = text;
    m_picture = picture;
    return TRUE;
}
