// A mark that a running program owns a file: an exclusive lock on it, held while the mark lives and
// dropped by the kernel when the program ends, however it ends. A file whose lock nobody holds is
// a leftover of a program that is gone.
#pragma once

#include "platform/core/types.h"

class COwnerLock {
public:
    COwnerLock() = default;
    ~COwnerLock();
    COwnerLock(COwnerLock&& other) noexcept;
    COwnerLock& operator=(COwnerLock&& other) noexcept;
    COwnerLock(const COwnerLock&) = delete;
    COwnerLock& operator=(const COwnerLock&) = delete;

    // Takes the lock on the file (made, private to the user, when create is set and it is
    // missing), giving up one held before; FALSE when someone else holds it or the file cannot be
    // opened. Started programs do not inherit it.
    BOOL Take(LPCSTR path, bool create);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Whether a live owner holds the lock on the file; FALSE when the file is missing.
BOOL IsOwnedByOther(LPCSTR path);
