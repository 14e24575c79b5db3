// The 12-byte head that begins every structure record: "VSF2", 0x1A, 0x00, the 16-bit version
// 512 and the 32-bit signature.
#pragma once

#include "platform/core/types.h"

constexpr BYTE StructureRecordMagic[6] = {'V', 'S', 'F', '2', 0x1A, 0x00};
constexpr WORD StructureRecordVersion = 512;
constexpr DWORD StructureRecordSignature = 0x3C810F8A;
constexpr UINT StructureRecordHeadSize = 12;
// The version word of every block, array and record that carries one.
constexpr LONG RecordVersion = 1;
