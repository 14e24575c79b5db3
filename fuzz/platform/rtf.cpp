// Feeds arbitrary bytes to the RTF reader and writes what it read back out, which must read
// again to the same text.

#include "platform/ui/rtfreader.h"
#include "platform/ui/rtfwriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    RichText text;
    ReadRtf(input, text, 1 << 20);
    const std::string written = WriteRtf(text, 0, text.Length());
    RichText again;
    ReadRtf(written, again, 1 << 20);
    if (again.Text() != text.Text())
        std::abort();
    return 0;
}
