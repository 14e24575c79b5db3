// A program clock that stands still until the test moves it: GetTickCount, the timers and the
// progress service read it for the life of the object.
#pragma once

#include "platform/os/system.h"

#include <atomic>

class ManualClock {
public:
    explicit ManualClock(DWORD start = 100000) : m_now(start)
    {
        m_previous = SetTickSource([this] { return m_now.load(); });
    }
    ~ManualClock() { SetTickSource(std::move(m_previous)); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void Advance(DWORD milliseconds) { m_now += milliseconds; }
    DWORD Now() const { return m_now; }

private:
    std::atomic<DWORD> m_now;
    TickSource m_previous;
};
