// Expected record bytes built field by field from a layout table, and the round trip of an
// object's record through an archive in memory.
#pragma once

#include "platform/core/archive.h"
#include "platform/core/memfile.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace recordbytes {

using Bytes = std::vector<BYTE>;

inline void Put8(Bytes& out, int v)
{
    out.push_back(BYTE(v));
}
inline void Put16(Bytes& out, int v)
{
    Put8(out, v & 0xFF);
    Put8(out, (v >> 8) & 0xFF);
}
inline void Put32(Bytes& out, std::int64_t v)
{
    for (int i = 0; i < 4; ++i)
        Put8(out, int((v >> (8 * i)) & 0xFF));
}
inline void PutFloat(Bytes& out, float v)
{
    Put32(out, std::bit_cast<std::uint32_t>(v));
}
inline void PutDouble(Bytes& out, double v)
{
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        Put8(out, int((bits >> (8 * i)) & 0xFF));
}
inline void PutText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}
// The text in a field of size bytes, padded with zeros.
inline void PutField(Bytes& out, const std::string& text, size_t size)
{
    PutText(out, text);
    out.insert(out.end(), size - text.size(), 0);
}

// The bytes that write(archive) stores.
template <class Write>
Bytes Store(Write write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
    }
    const auto length = UINT(file.GetLength());
    BYTE* data = file.Detach();
    Bytes bytes(data, data + length);
    std::free(data);
    return bytes;
}

// Hands an archive over the bytes to read(archive).
template <class Read>
void Load(Bytes bytes, const Read& read)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// The cause of the archive error that read(archive) raises over the bytes; -1 when it raises none.
template <class Read>
int LoadFailure(Bytes bytes, const Read& read)
{
    try {
        Load(std::move(bytes), read);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

}  // namespace recordbytes
