// Old binary structure files (.VS1) laid out byte by byte for the tests: the 34-byte file head,
// structure blocks whose head offsets are filled from the parts given, and the table at the end.
#pragma once

#include "model/base/tests/recordbytes.h"

#include <cstring>
#include <string>
#include <vector>

namespace oldbinaryfile {

using recordbytes::Bytes;
using recordbytes::Put16;
using recordbytes::Put32;
using recordbytes::Put8;
using recordbytes::PutFloat;

inline void Set16(Bytes& b, size_t at, int v)
{
    b[at] = BYTE(v);
    b[at + 1] = BYTE(v >> 8);
}
inline void Set32(Bytes& b, size_t at, std::int64_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = BYTE(v >> (8 * i));
}
inline void SetFloat(Bytes& b, size_t at, float v)
{
    Set32(b, at, std::bit_cast<std::uint32_t>(v));
}
inline void SetText(Bytes& b, size_t at, const std::string& text)
{
    std::memcpy(b.data() + at, text.data(), text.size());
}
inline int Get16(const Bytes& b, size_t at)
{
    return b[at] | b[at + 1] << 8;
}
inline std::int32_t Get32(const Bytes& b, size_t at)
{
    return std::int32_t(std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
                        std::uint32_t(b[at + 3]) << 24);
}
inline float GetFloat(const Bytes& b, size_t at)
{
    return std::bit_cast<float>(Get32(b, at));
}

// The parts of one structure block. The head's text size, counts and offsets are filled from
// the parts when the block is laid out; everything else in it is the caller's.
struct OldStructure {
    Bytes head = Bytes(304, 0);
    Bytes texts;
    Bytes operators;  // 48 bytes each
    Bytes sites;  // 58
    Bytes therms;  // 50
    Bytes links;  // 14
    Bytes second;  // empty: none
    Bytes extension;  // empty: none
};

inline Bytes Block(OldStructure s)
{
    Bytes& h = s.head;
    Set16(h, 62, int(s.texts.size()));
    Set32(h, 64, 304);
    size_t at = 304 + s.texts.size();
    const auto place = [&](size_t countAt, const Bytes& records, size_t size) {
        Set16(h, countAt, int(records.size() / size));
        Set32(h, countAt + 2, records.empty() ? -1 : std::int64_t(at));
        at += records.size();
    };
    place(266, s.operators, 48);
    Set32(h, 274, -1);
    place(278, s.sites, 58);
    place(284, s.therms, 50);
    place(290, s.links, 14);
    Set32(h, 296, s.second.empty() ? -1 : std::int64_t(at));
    Set32(h, 300, s.extension.empty() ? 0 : std::int64_t(at + s.second.size()));
    Bytes block = h;
    for (const Bytes* part : {&s.texts, &s.operators, &s.sites, &s.therms, &s.links, &s.second, &s.extension})
        block.insert(block.end(), part->begin(), part->end());
    return block;
}

inline Bytes FileHead(int count, std::int64_t table, int version = 256)
{
    Bytes head;
    recordbytes::PutText(head, "Vistrel Structure File");
    Put8(head, 0x1A);
    Put8(head, 0);
    Put16(head, version);
    Put16(head, 0);
    Put16(head, count);
    Put32(head, table);
    return head;
}

inline Bytes OldFile(const std::vector<Bytes>& blocks)
{
    Bytes file = FileHead(int(blocks.size()), 0);
    std::vector<size_t> starts;
    for (const Bytes& block : blocks) {
        starts.push_back(file.size());
        file.insert(file.end(), block.begin(), block.end());
    }
    Set32(file, 30, std::int64_t(file.size()));
    for (size_t start : starts)
        Put32(file, std::int64_t(start));
    return file;
}

}  // namespace oldbinaryfile
