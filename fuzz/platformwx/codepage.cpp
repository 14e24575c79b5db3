// Feeds arbitrary bytes to the toolkit-text reader as UTF-8 and as Windows-1252 text: reading
// never fails, and Windows-1252 text comes back unchanged from its way through UTF-8.

#include "platform/wx/codepage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const CString read = AnsiFromUtf8(bytes);
    if (read.GetLength() > int(size))
        std::abort();
    const CString text(bytes.c_str(), int(size));
    if (AnsiFromUtf8(Utf8FromAnsi(text)) != text)
        std::abort();
    return 0;
}
