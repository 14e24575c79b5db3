/*
 * Works out the pixel size of an export and writes an uncompressed bitmap: the 54 header bytes are
 * built field by field, then the rows follow as given. Writing goes through a CReplacementFile,
 * which takes the target's place only on Commit.
 */
#include "bitmapfile.h"

#include "platform/os/replacefile.h"

#include <array>

namespace {

// The 54 bytes before the rows: file header and information header, little-endian.
std::array<char, 54> BitmapHeads(const BITMAPINFOHEADER& header, std::uint32_t imageSize)
{
    std::array<char, 54> bytes{};
    std::size_t at = 0;
    // Appends the low width bytes of value, lowest first, whatever the machine's byte order or
    // struct padding: 0x4D42 comes out as 'B', 'M'.
    const auto put = [&bytes, &at](std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i)
            bytes[at++] = char((value >> (8 * i)) & 0xFF);
    };
    put(0x4D42, 2);
    put(54 + imageSize, 4);
    put(0, 2);
    put(0, 2);
    put(54, 4);
    put(40, 4);
    put(std::uint32_t(header.biWidth), 4);
    put(std::uint32_t(header.biHeight), 4);
    put(1, 2);
    put(header.biBitCount, 2);
    put(0, 4);
    put(imageSize, 4);
    for (int i = 0; i < 4; ++i)
        put(0, 4);
    return bytes;
}

}  // namespace

BitmapExportSize ScaleBitmapSize(int w, int h, float dpi, float screenDpi)
{
    // For example 800 pixels at 96 dpi drawn at 300 dpi give 800 * 3.125 = 2500.
    const float factor = dpi / screenDpi;
    return {std::int64_t(float(w) * factor), std::int64_t(factor * float(h))};
}

BOOL WriteBitmapFile(const CString& path, const BITMAPINFOHEADER& header, const void* bits)
{
    const std::uint32_t imageSize =
        std::uint32_t(header.biHeight) * std::uint32_t(DibRowBytes(header.biWidth, header.biBitCount));
    const std::array<char, 54> heads = BitmapHeads(header, imageSize);
    CReplacementFile file(path);
    // The chain stops at the first failure, so Commit is reached only after both writes succeeded.
    return file.Write(heads.data(), heads.size()) && file.Write(bits, imageSize) && file.Commit();
}
