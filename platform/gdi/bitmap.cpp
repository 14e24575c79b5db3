/*
 * Holds bitmaps in memory and implements the GDI calls that create, view and read them. BitmapData
 * either owns its pixels or is a view of the caller's memory. ReadRow and WriteRow translate
 * between the stored depths and 0x00RRGGBB values, with red and blue the other way round from
 * COLORREF, and GetDIBits converts between depths by passing each row through both.
 */
#include "bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Monochrome pixels: a colour counts as white when it is light, as GDI maps colours to
// monochrome bitmaps.
bool IsLight(std::uint32_t p)
{
    // The weights add up to 100, so a grey of 128 is just light and 127 is not. Pure green (15045)
    // passes 12800, pure red (7650) does not.
    const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r * 30 + g * 59 + b * 11 >= 128 * 100;
}

HBITMAP NewBitmap(std::shared_ptr<BitmapData> data)
{
    auto* h = new GdiObjectData{GdiObjectData::Bitmap, {}, {}, {}, false};
    h->bitmap = std::move(data);
    return h;
}

// Rows of device-dependent bitmaps are padded to 2 bytes.
int DdbRowBytes(int width, int bitsPerPixel)
{
    // Rounds up to whole 16-bit words: 17 pixels of 1 bit take 4 bytes, 16 take 2.
    return ((width * bitsPerPixel + 15) >> 4) << 1;
}

// The layouts of a DIB header we read and write; 0 for any other.
int DibBitCount(const BITMAPINFOHEADER& h)
{
    // A negative height marks a top-down DIB. The limits keep the row size within an int, and the
    // lower one also keeps std::abs away from the one value it can't negate.
    const bool known = h.biSize >= sizeof(BITMAPINFOHEADER) && h.biPlanes == 1 && h.biCompression == BI_RGB &&
                       (h.biBitCount == 16 || h.biBitCount == 24 || h.biBitCount == 32) && h.biWidth > 0 &&
                       h.biHeight != 0 && h.biWidth <= 65536 && h.biHeight >= -65536 && h.biHeight <= 65536;
    return known ? h.biBitCount : 0;
}

}  // namespace

// With callerBits the object is only a view: nothing is allocated or filled, and the memory must
// outlive it. Otherwise it owns storage that starts out white.
BitmapData::BitmapData(int w, int h, int bpp, bool down, int rowBytes, BYTE* callerBits)
    : width(w), height(h), bitsPerPixel(bpp), topDown(down), stride(rowBytes)
{
    if (callerBits) {
        bits = callerBits;
        return;
    }
    // Multiplied as size_t because the largest accepted DIB does not fit an int.
    storage.assign(size_t(stride) * size_t(height), 0xFF);
    if (bitsPerPixel == 16)  // white is 0x7FFF: the top bit of each pixel stays 0
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                storage[size_t(y) * size_t(stride) + size_t(2 * x) + 1] = 0x7F;
    // Points into storage, which must therefore not be resized afterwards.
    bits = storage.data();
}

// Converts count pixels from column x on. Nothing is checked here, so the caller keeps y and x +
// count inside the bitmap.
void BitmapData::ReadRow(int y, int x, int count, std::uint32_t* pixels) const
{
    const BYTE* row = Row(y);
    for (int i = 0; i < count; ++i) {
        const int c = x + i;
        switch (bitsPerPixel) {
        case 1:
            // The leftmost pixel is the highest bit: column 10 is bit 0x20 of byte 1.
            pixels[i] = (row[c >> 3] & (0x80 >> (c & 7))) ? 0xFFFFFF : 0;
            break;
        case 16: {
            const unsigned v = row[2 * c] | (row[2 * c + 1] << 8);
            // Repeats the top bits at the bottom so the full range is reached: 31 becomes 255 and
            // 16 becomes 132.
            const auto five = [](unsigned f) { return (f << 3) | (f >> 2); };
            pixels[i] = (five((v >> 10) & 31) << 16) | (five((v >> 5) & 31) << 8) | five(v & 31);
            break;
        }
        case 24:
            pixels[i] = std::uint32_t(row[3 * c]) | (std::uint32_t(row[3 * c + 1]) << 8) |
                        (std::uint32_t(row[3 * c + 2]) << 16);
            break;
        default:
            // Bytes lie in the order blue, green, red; the fourth is ignored.
            pixels[i] = std::uint32_t(row[4 * c]) | (std::uint32_t(row[4 * c + 1]) << 8) |
                        (std::uint32_t(row[4 * c + 2]) << 16);
            break;
        }
    }
}

void BitmapData::WriteRow(int y, int x, int count, const std::uint32_t* pixels)
{
    BYTE* row = Row(y);
    for (int i = 0; i < count; ++i) {
        const int c = x + i;
        const std::uint32_t p = pixels[i];
        switch (bitsPerPixel) {
        case 1:
            // Changes only this pixel's bit, as the byte's other bits belong to its neighbours.
            if (IsLight(p))
                row[c >> 3] |= BYTE(0x80 >> (c & 7));
            else
                row[c >> 3] &= BYTE(~(0x80 >> (c & 7)));
            break;
        case 16: {
            // Keeps the top five bits of each channel: 0xFF8040 gives 31, 16 and 8, stored as
            // 0x7E08 with the low byte first. Values widened by ReadRow come back unchanged.
            const unsigned v = (((p >> 19) & 31) << 10) | (((p >> 11) & 31) << 5) | ((p >> 3) & 31);
            row[2 * c] = BYTE(v);
            row[2 * c + 1] = BYTE(v >> 8);
            break;
        }
        case 24:
            row[3 * c] = BYTE(p);
            row[3 * c + 1] = BYTE(p >> 8);
            row[3 * c + 2] = BYTE(p >> 16);
            break;
        default:
            row[4 * c] = BYTE(p);
            row[4 * c + 1] = BYTE(p >> 8);
            row[4 * c + 2] = BYTE(p >> 16);
            row[4 * c + 3] = 0;
            break;
        }
    }
}

// The pointer is borrowed and lasts only as long as someone holds the bitmap's data; null for no
// object or another kind.
BitmapData* BitmapOf(HGDIOBJ object)
{
    return object && object->kind == GdiObjectData::Bitmap ? object->bitmap.get() : nullptr;
}

// Shares ownership, so the pixels stay alive even after the handle lets go of them.
std::shared_ptr<BitmapData> SharedBitmapOf(HGDIOBJ object)
{
    return object && object->kind == GdiObjectData::Bitmap ? object->bitmap : nullptr;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width < 1 || height < 1 || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32))
        return nullptr;
    const int bpp = int(bitsPerPixel);
    auto data = std::make_shared<BitmapData>(width, height, bpp, true, DdbRowBytes(width, bpp));
    // The input must hold every row, each padded to 2 bytes; without it the bitmap stays white.
    if (bits)
        std::memcpy(data->bits, bits, data->storage.size());
    return NewBitmap(std::move(data));
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    // The device context is not consulted: the result has 32 bits per pixel.
    return CreateBitmap(width, height, 1, 32, nullptr);
}

// Describes the caller's pixels without copying them, so they must outlive the view. The const is
// cast away only to fit BitmapData; a view of read-only memory must not be written to.
std::unique_ptr<BitmapData> DibView(const BITMAPINFO* info, const void* bits)
{
    if (!info || !bits)
        return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const int bpp = DibBitCount(h);
    if (!bpp)
        return nullptr;
    return std::make_unique<BitmapData>(h.biWidth, std::abs(h.biHeight), bpp, h.biHeight < 0,
                                        DibRowBytes(h.biWidth, bpp), static_cast<BYTE*>(const_cast<void*>(bits)));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset)
{
    // Cleared first, so that every refusal below leaves the caller with null.
    if (bits)
        *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS || section || offset)
        return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const int bpp = DibBitCount(h);
    if (!bpp)
        return nullptr;
    auto data =
        std::make_shared<BitmapData>(h.biWidth, std::abs(h.biHeight), bpp, h.biHeight < 0, DibRowBytes(h.biWidth, bpp));
    data->dibSection = true;
    // The caller draws straight into the bitmap's own storage, so this pointer is valid only while
    // the pixels live.
    if (bits)
        *bits = data->bits;
    return NewBitmap(std::move(data));
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage)
{
    const BitmapData* source = BitmapOf(bitmap);
    if (!source || !info || usage != DIB_RGB_COLORS)
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // Without a buffer this is a query: it fills in the header, keeps a depth the caller has set,
    // and copies nothing. The positive height describes a bottom-up DIB.
    if (!bits) {
        if (h.biBitCount == 0)
            h.biBitCount = WORD(source->bitsPerPixel == 1 ? 1 : 32);
        h.biWidth = source->width;
        h.biHeight = source->height;
        h.biPlanes = 1;
        h.biCompression = BI_RGB;
        h.biSizeImage = DWORD(DibRowBytes(h.biWidth, h.biBitCount)) * DWORD(source->height);
        return source->height;
    }
    const std::unique_ptr<BitmapData> target = DibView(info, bits);
    // Depths may differ but sizes may not, as nothing is scaled.
    if (!target || target->width != source->width || target->height != source->height)
        return 0;
    // Scan lines count from the first row in memory: the bottom row of a bottom-up DIB.
    const int first = int(std::min<UINT>(start, UINT(target->height)));
    // Clamped to the rows that exist: with height 10, start 8 and 5 lines, 2 are copied; a start
    // of 12 copies none.
    const int count = int(std::min<UINT>(lines, UINT(target->height - first)));
    std::vector<std::uint32_t> row(size_t(source->width));
    for (int i = 0; i < count; ++i) {
        const int scan = first + i;
        // Turns the scan number into a row counted from the top: in a bottom-up DIB of height 10,
        // scan 0 is row 9.
        const int y = target->topDown ? scan : target->height - 1 - scan;
        source->ReadRow(y, 0, source->width, row.data());
        // The lines given are the first of bits, whatever their scan numbers.
        BitmapData line(target->width, 1, target->bitsPerPixel, true, target->stride,
                        static_cast<BYTE*>(bits) + std::ptrdiff_t(i) * target->stride);
        // The line is a one-row view, so its row 0 is the i-th output line even when the target is
        // bottom-up.
        line.WriteRow(0, 0, source->width, row.data());
    }
    return count;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    // The check for an existing object comes first, so no new bitmap is made that could not be
    // attached.
    return !m_hObject && Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return !m_hObject && Attach(::CreateCompatibleBitmap(dc, width, height));
}

DWORD CBitmap::GetBitmapBits(DWORD count, void* bits) const
{
    const BitmapData* data = BitmapOf(m_hObject);
    if (!data || !bits)
        return 0;
    // Copies at most the whole bitmap and returns the number of bytes copied.
    const DWORD size = std::min<DWORD>(count, DWORD(data->stride) * DWORD(data->height));
    for (DWORD done = 0; done < size;) {
        const int y = int(done / DWORD(data->stride));
        // Only the last part can be shorter than a row, so each copy starts at a row's beginning:
        // a stride of 8 and a count of 20 give 8, 8 and 4.
        const DWORD part = std::min<DWORD>(size - done, DWORD(data->stride));
        std::memcpy(static_cast<BYTE*>(bits) + done, data->Row(y), part);
        done += part;
    }
    return size;
}
