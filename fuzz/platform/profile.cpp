// A profile file as a user, an older version or a damaged disk may leave it: read in either
// format, its values looked up and enumerated, one value rewritten.
#include "platform/os/profile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const CProfileStore::Format format = data[0] & 1 ? CProfileStore::Ini : CProfileStore::Typed;
    const std::string path = "/tmp/profile-fuzz-" + std::to_string(getpid()) + ".ini";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    {
        CProfileStore store(path, format);
        for (const char* section : {"Settings", "Application", "Colors", ""}) {
            for (const ProfileValueInfo& value : store.EnumValues(section)) {
                DWORD number;
                CString text;
                std::vector<BYTE> binary;
                store.ReadNumber(section, value.name, number);
                store.ReadText(section, value.name, text);
                store.ReadBinary(section, value.name, binary);
            }
        }
        store.WriteNumber("Application", "Version", 384);
        store.DeleteSection("Colors");
    }
    std::remove(path.c_str());
    return 0;
}
