// The bodies of the library's five exported functions: each returns its documented code and lets
// no exception out. Conversions are serialised by one lock of the process; the progress window
// and the message boxes appear only on the user-interface thread.
#pragma once

class CWnd;

namespace convertentry {

int GetFileFormat(const char* path);
int VezavodFile(int fromFormat, int toFormat, const char* source, const char* destination);
int ExtractStructure(int index, const char* container, const char* destination);
int GetStructureCount(const char* container);
int GetStructureCountEx(const char* path, int format, CWnd* counter);

// The thread that shows windows: the application object's, or, in a process without one, any
// thread that is no worker.
bool OnUserInterfaceThread();

}  // namespace convertentry
