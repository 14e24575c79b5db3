// What the import and export drivers show while they convert, and how they learn of a user
// break. The progress dialog implements it on the user-interface thread; a conversion elsewhere
// runs without one.
#pragma once

#include "platform/core/cstring.h"

class CVezavodProgress {
public:
    virtual ~CVezavodProgress() = default;
    // Shows the window with the text of the file being read or written, both counts 0, the bar
    // at 0, and clears the user break.
    virtual void Begin(const CString& text) = 0;
    // The number of structures to convert; the bar runs 0 .. count from 0.
    virtual void SetRange(int count) = 0;
    // Structure i is done: the number i + 1 shows, the bar stands at i.
    virtual void SetPos(int i) = 0;
    // The number of structures found so far while a source is cut.
    virtual void ShowRunningCount(int n) = 0;
    virtual void End() = 0;
    // Lets one waiting event be handled; 1 when the user has asked to stop, else 0.
    virtual int PollUserBreak() = 0;
};
