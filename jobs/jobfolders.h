// The numbered job folders of the runs ("plk%4.4d/" for solutions, "plr%4.4d/" for refinements)
// below the private base. Each run takes a number of its own and the program keeps it while it
// runs, marked by a lock on "<folder>.lock" beside the folder: no later run of this program and no
// other copy of it running meanwhile empties a folder whose files are still someone's. The
// folders of programs that have ended are used again.
#pragma once

#include "platform/core/cstring.h"
#include "platform/os/ownerlock.h"

#include <map>
#include <string>

class CJobFolders {
public:
    // The folder ("/" ended) of the lowest number below base that is free: not taken by this
    // program, not held by another running copy, and not one a running engine works in. The
    // number is this program's from then on; -1 and an empty folder when none is left.
    CString Take(const CString& base, const char* prefix, int& number);
    // Gives a taken folder up again (a run that never started).
    void Give(const CString& folder);

private:
    std::map<std::string, COwnerLock> m_taken;
};
