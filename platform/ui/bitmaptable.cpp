/*
 * Keeps bitmap records in one static vector, which the install functions fill and FindBitmap
 * searches by number; records point at pixels they do not own.
 */
#include "bitmaptable.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<BitmapResource>& Table()
{
    static std::vector<BitmapResource> table;
    return table;
}

}  // namespace

void InstallBitmapTable(std::span<const BitmapResource> entries)
{
    Table().assign(entries.begin(), entries.end());
}

void InstallBitmap(const BitmapResource& entry)
{
    std::vector<BitmapResource>& table = Table();
    const auto it =
        std::find_if(table.begin(), table.end(), [&entry](const BitmapResource& b) { return b.id == entry.id; });
    if (it == table.end())
        table.push_back(entry);
    else
        *it = entry;
}

// The result points into the vector, so use it before the next install, which may move or
// overwrite the records.
const BitmapResource* FindBitmap(UINT id)
{
    const std::vector<BitmapResource>& table = Table();
    const auto it = std::find_if(table.begin(), table.end(), [id](const BitmapResource& b) { return b.id == id; });
    return it == table.end() ? nullptr : &*it;
}
