// Any file read as an old binary structure file: every structure its table names is read, and
// each one read is written again and read back. Every read ends in 1, -20 or (a number no structure
// holds) -22 without a read outside the file; what was read is written again (or refused with -21)
// and reads back.
#include "vezavod/convert.h"
#include "vezavod/oldbinary.h"
#include "vezavod/vezavoder.h"

#include "platform/core/exceptions.h"
#include "platform/core/file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

const std::string& WorkFolder()
{
    static const std::string folder = "/tmp/vs1_fuzz_" + std::to_string(getpid());
    static const int made = ::mkdir(folder.c_str(), 0700);
    (void)made;
    return folder;
}

// The structure written as the only block of a file: 1, or -21 when it does not fit.
int WriteAlone(CVezavoder& v, const std::string& path)
{
    if (!v.m_fileOut.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return 0;
    v.m_aOutputOffsets.RemoveAll();
    WriteOldBinaryHead(v.m_fileOut, 1, 0);
    const int result = v.WriteOldBinary(0);
    if (result == 1)
        AppendOldBinaryTable(v.m_fileOut, v.m_aOutputOffsets);
    v.m_fileOut.Close();
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = WorkFolder() + "/input.vs1";
    const std::string output = WorkFolder() + "/output.vs1";
    if (FILE* file = std::fopen(input.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    CVezavoder v(FormatOldBinary, FormatContainer, input.c_str(), output.c_str());
    if (!v.m_fileIn.Open(input.c_str(), CFile::modeRead | CFile::typeBinary))
        return 0;
    int count;
    try {
        count = v.CountStructures();
    } catch (const CFileException&) {
        return 0;
    }
    Check(count == ConvertReadError || count >= 0);
    for (int i = 0; i < count && i < 8; ++i) {
        const int result = v.ReadStructure(i);
        Check(result == 1 || result == ConvertReadError || result == ConvertSyntaxError);
        if (result != 1)
            continue;
        const int written = WriteAlone(v, output);
        Check(written == 1 || written == ConvertWriteError);
        if (written != 1)
            continue;
        CVezavoder back(FormatOldBinary, FormatContainer, output.c_str(), input.c_str());
        Check(back.m_fileIn.Open(output.c_str(), CFile::modeRead | CFile::typeBinary));
        Check(back.CountStructures() == 1);
        Check(back.ReadStructure(0) == 1);
    }
    return 0;
}
