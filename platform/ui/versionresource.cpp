#include "versionresource.h"

namespace {

const VersionResource* g_installed = nullptr;

}  // namespace

void InstallVersionResource(const VersionResource* resource)
{
    g_installed = resource;
}

const VersionResource* FindVersionResource()
{
    return g_installed;
}

BOOL VerQueryValue(const VersionResource& resource, const CString& subBlock, std::string& value)
{
    value.clear();
    if (subBlock.CompareNoCase("\\VarFileInfo\\Translation") == 0) {
        const BYTE bytes[4] = {BYTE(resource.language & 0xFF), BYTE(resource.language >> 8),
                               BYTE(resource.codePage & 0xFF), BYTE(resource.codePage >> 8)};
        value.assign(reinterpret_cast<const char*>(bytes), sizeof bytes);
        return TRUE;
    }
    CString prefix;
    prefix.Format("\\StringFileInfo\\%04x%04x\\", resource.language, resource.codePage);
    if (subBlock.GetLength() <= prefix.GetLength() || subBlock.Left(prefix.GetLength()).CompareNoCase(prefix) != 0)
        return FALSE;
    const CString name = subBlock.Mid(prefix.GetLength());
    for (const VersionString& s : resource.strings)
        if (name.CompareNoCase(s.name) == 0) {
            value = s.value;
            return TRUE;
        }
    return FALSE;
}
