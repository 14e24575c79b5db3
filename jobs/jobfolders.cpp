#include "jobfolders.h"

#include <utility>

namespace {

// Job numbers are written with four digits.
constexpr int JobNumbers = 10000;
// The lock the engine holds in its folder while it runs.
constexpr const char* EngineLockName = "solvcore.lock";

// A folder's mark of its owner lies beside it, so that emptying the folder leaves it.
CString OwnerMark(const CString& folder)
{
    return folder.Left(folder.GetLength() - 1) + ".lock";
}

}  // namespace

CString CJobFolders::Take(const CString& base, const char* prefix, int& number)
{
    for (number = 0; number < JobNumbers; ++number) {
        CString folder;
        folder.Format("%s%s%4.4d/", base.GetString(), prefix, number);
        if (m_taken.count(folder.GetString()))
            continue;
        COwnerLock mark;
        if (!mark.Take(OwnerMark(folder), true) || IsOwnedByOther(folder + EngineLockName))
            continue;
        m_taken.emplace(folder.GetString(), std::move(mark));
        return folder;
    }
    number = -1;
    return CString();
}

void CJobFolders::Give(const CString& folder)
{
    m_taken.erase(folder.GetString());
}
