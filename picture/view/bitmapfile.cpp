#include "bitmapfile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

void PutWord(std::ofstream& out, std::uint16_t value)
{
    const char bytes[2] = {char(value & 0xFF), char(value >> 8)};
    out.write(bytes, 2);
}

void PutLong(std::ofstream& out, std::uint32_t value)
{
    PutWord(out, std::uint16_t(value & 0xFFFF));
    PutWord(out, std::uint16_t(value >> 16));
}

}  // namespace

BitmapExportSize ScaleBitmapSize(int w, int h, float dpi, float screenDpi)
{
    const float factor = dpi / screenDpi;
    return {std::int64_t(float(w) * factor), std::int64_t(factor * float(h))};
}

BOOL WriteBitmapFile(const CString& path, const BITMAPINFOHEADER& header, const void* bits)
{
    const std::uint32_t imageSize =
        std::uint32_t(header.biHeight) * std::uint32_t(DibRowBytes(header.biWidth, header.biBitCount));
    const std::filesystem::path target(path.GetString());
    std::filesystem::path temporary = target;
    temporary += ".~tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return FALSE;
        PutWord(out, 0x4D42);
        PutLong(out, 54 + imageSize);
        PutWord(out, 0);
        PutWord(out, 0);
        PutLong(out, 54);
        PutLong(out, 40);
        PutLong(out, std::uint32_t(header.biWidth));
        PutLong(out, std::uint32_t(header.biHeight));
        PutWord(out, 1);
        PutWord(out, header.biBitCount);
        PutLong(out, 0);
        PutLong(out, imageSize);
        for (int i = 0; i < 4; ++i)
            PutLong(out, 0);
        out.write(static_cast<const char*>(bits), std::streamsize(imageSize));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return FALSE;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return FALSE;
    }
    return TRUE;
}
