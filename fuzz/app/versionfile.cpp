// The update server's version file and the engine's version line, both read from outside: any
// bytes must give a version (or the "?" fields), never a crash.
#include "app/aboutplrndlg.h"
#include "app/programversion.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t position = 0;
    const ProgramVersion server = ReadVersionFile("Pelorin", [&](CString& line) {
        if (position >= text.size())
            return FALSE;
        size_t end = text.find('\n', position);
        if (end == std::string::npos)
            end = text.size();
        line = text.substr(position, end - position).c_str();
        position = end + 1;
        return TRUE;
    });
    IsNewerVersion(ParseVersionText(PelorinVersionText), server);
    // A digest is named in full or not at all.
    const CString& digest = server.updateDigest;
    if (!digest.IsEmpty() && (digest.GetLength() != 64 || digest.SpanIncluding("0123456789abcdef") != digest))
        __builtin_trap();
    // Every field of the engine's line is a word or "?", never empty.
    const EngineVersionInfo engine = ParseEngineVersion(text.c_str());
    if (engine.version.IsEmpty() || engine.build.IsEmpty() || engine.time.IsEmpty())
        __builtin_trap();
    return 0;
}
