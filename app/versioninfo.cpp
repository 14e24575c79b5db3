/*
 * Reads three texts from the program's version resource. The resource's translation entry comes
 * first, because its language and code page form the path under which each text is then looked up.
 */
#include "versioninfo.h"

#include "platform/os/system.h"
#include "platform/ui/versionresource.h"

#include <string>

namespace {

CString StringValue(const VersionResource& resource, unsigned language, unsigned codePage, const char* name)
{
    CString path;
    path.Format("\\StringFileInfo\\%04x%04x\\%s", language, codePage, name);
    std::string value;
    return VerQueryValue(resource, path, value) ? CString(value.c_str()) : CString();
}

}  // namespace

int GetVersionInfo(CString& productName, CString& productVersion, CString& copyright)
{
    const VersionResource* resource = FindVersionResource();
    std::string translation;
    // The size test guards the four byte reads below. On 0 the caller's strings are left
    // untouched.
    if (GetProgramFolder().IsEmpty() || !resource ||
        !VerQueryValue(*resource, "\\VarFileInfo\\Translation", translation) || translation.size() < 4)
        return 0;
    const auto byte = [&translation](size_t i) { return unsigned(static_cast<unsigned char>(translation[i])); };
    // Low byte first: 09 04 b0 04 gives 0409 and 04b0, hence the block 040904b0. Further
    // translations are ignored.
    const unsigned language = byte(0) | byte(1) << 8;
    const unsigned codePage = byte(2) | byte(3) << 8;
    productName = StringValue(*resource, language, codePage, "ProductName");
    productVersion = StringValue(*resource, language, codePage, "ProductVersion");
    copyright = StringValue(*resource, language, codePage, "LegalCopyright");
    return 1;
}
