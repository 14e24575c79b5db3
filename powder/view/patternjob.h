// CPatternJob: a structure's powder pattern calculated on a worker thread for a view, so that a
// large cell does not hold up the window. The calculation works on its own copy of the structure's
// inputs; when it is done the worker posts a message to the view's window, and the view installs
// the result on its own thread. Destroying the job waits for the worker.
#pragma once

#include "model/powderpattern.h"

#include "platform/core/types.h"
#include "platform/ui/messages.h"

class CStructure;
class CWinThread;

class CPatternJob {
public:
    // Reads the structure and starts the worker, which posts message to the window when done.
    CPatternJob(CStructure& structure, HWND window, UINT message);
    ~CPatternJob();
    CPatternJob(const CPatternJob&) = delete;
    CPatternJob& operator=(const CPatternJob&) = delete;

    // After the message: the result into the structure, as CPatternCalculation::Install.
    int Install(CStructure& structure, int* missingElement);

private:
    static UINT Work(LPVOID job);

    CPatternCalculation m_calculation;
    HWND m_window;
    UINT m_message;
    CWinThread* m_thread = nullptr;
};
