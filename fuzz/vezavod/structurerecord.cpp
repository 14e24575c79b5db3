// The conversion library's structure-record reader over arbitrary bytes: every input must end in
// a result or in the archive's end-of-file error, never in a crash, a read outside the data or an
// allocation the data does not justify.
#include "vezavod/vezavoder.h"

#include "platform/core/archive.h"
#include "platform/core/memfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The memory file only reads the bytes it is given.
    CMemFile file(const_cast<BYTE*>(data), UINT(size));
    CVezavoder converter(32, 13, "", "");
    try {
        CArchive ar(&file, CArchive::load);
        converter.ReadRecordStream(ar);
    } catch (const CArchiveException& e) {
        if (e.m_cause != CArchiveException::endOfFile)
            __builtin_trap();
    }
    return 0;
}
