/*
 * Stands between the library's callers and the converter: exceptions become result codes, and
 * conversions take turns. VezavodFile checks the pair of formats, takes the lock, lets
 * RunConversion build a CVezavoder for the one job, and reports a failure after the lock is free
 * again. The other functions work without that lock.
 */
#include "entrypoints.h"

#include "container.h"
#include "convert.h"
#include "convertstrings.h"
#include "formatrecognition.h"
#include "structureboundaries.h"
#include "vezavodapp.h"
#include "vezavoder.h"

#include "platform/core/file.h"
#include "platform/ui/app.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/wnd.h"

#include <exception>
#include <memory>
#include <mutex>

namespace convertentry {

namespace {

// A local static is built at the first call, by one thread even when several arrive together, so
// the lock is ready whenever a conversion needs it.
std::mutex& ConversionLock()
{
    static std::mutex lock;
    return lock;
}

// Set while this thread converts: a message handled from the progress window's poll that asks for
// another conversion is refused, since the one running holds the lock and the window.
thread_local bool t_converting = false;

// The failure's own string, or the result's.
void ShowConversionFailure(int result, UINT failureText, const char* source)
{
    const CString text =
        FormatMessageText(ConvertString(failureText ? failureText : ConvertMessageId(result)), source ? source : "");
    GetPromptService().MessageBox(text, "convert", MB_OK);
}

// Runs one conversion and hands back its result and its failure string. The destination alone
// chooses import or export, which relies on VezavodFile having made sure that exactly one side is
// a container.
int RunConversion(int fromFormat, int toFormat, const char* source, const char* destination, bool showing,
                  UINT& failureText)
{
    // The structure is large: it lives on the heap, not on a worker's stack.
    auto vezavoder =
        std::make_unique<CVezavoder>(fromFormat, toFormat, source ? source : "", destination ? destination : "");
    if (showing)
        vezavoder->m_pProgress = &TheVezavodApp().m_dlgProgress;
    const int result = toFormat == FormatContainer ? vezavoder->ImportFile() : vezavoder->ExportFile();
    failureText = vezavoder->m_nFailureText;
    return result;
}

}  // namespace

bool OnUserInterfaceThread()
{
    const CWinApp* app = AfxGetApp();
    const CWinThread* thread = AfxGetThread();
    return app ? thread == app : thread == nullptr;
}

int GetFileFormat(const char* path)
{
    try {
        return RecognizeFileFormat(path);
    } catch (const std::exception&) {
        return ConvertCannotOpen;
    }
}

int VezavodFile(int fromFormat, int toFormat, const char* source, const char* destination)
{
    if (fromFormat != FormatContainer && toFormat != FormatContainer)
        return ConvertNoContainerSide;
    if (fromFormat == FormatContainer && toFormat == FormatContainer)
        return ConvertBothContainers;
    // This test must come before the lock: one thread may not take a std::mutex twice, so a nested
    // call could hang instead of returning.
    if (t_converting)
        return ConvertUnknown;
    int result;
    UINT failureText = 0;
    const bool showing = OnUserInterfaceThread();
    try {
        // The guard lives as long as the try block, so the lock is gone before the message box
        // opens and other threads need not wait for the user.
        const std::lock_guard<std::mutex> guard(ConversionLock());
        t_converting = true;
        result = RunConversion(fromFormat, toFormat, source, destination, showing, failureText);
    } catch (const std::exception& failure) {
        TheVezavodApp().m_dlgProgress.End();
        result = ConvertUnknown;
        failureText = ConvertExceptionMessageId(failure);
    }
    // Cleared after success and failure alike, or this thread would be refused every later
    // conversion.
    t_converting = false;
    if (result < 0 && showing) {
        // A message that cannot be shown must not replace the conversion's result or let an
        // exception out.
        try {
            ShowConversionFailure(result, failureText, source);
        } catch (const std::exception&) {
        }
    }
    return result;
}

int ExtractStructure(int index, const char* container, const char* destination)
{
    try {
        return ExtractContainerStructure(index, container, destination);
    } catch (const std::exception&) {
        return -1;
    }
}

int GetStructureCount(const char* container)
{
    try {
        return ReadContainerCount(container);
    } catch (const std::exception&) {
        return -1;
    }
}

int GetStructureCountEx(const char* path, int format, CWnd* counter)
{
    try {
        CFile file;
        if (!path || IsOtherThanFile(path) ||
            !file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
            return ConvertCannotOpen;
        // A file of one structure is not read through, but an empty one holds none.
        if (HoldsOneStructure(format) || format == FormatZPicture)
            return file.GetLength() > 0 ? 1 : 0;
        if (format == FormatContainer) {
            LONG count;
            return ReadContainerCount(file, count) ? count : ConvertReadError;
        }
        CArray<LONG> starts;
        return FindStructureStarts(file, format, starts, [counter](int n) {
            // The counter is optional, and GetSafeHwnd also gives null for a window not yet
            // created; in both cases the count goes on without display.
            if (counter && counter->GetSafeHwnd()) {
                CString text;
                text.Format("%d", n);
                counter->SetWindowText(text);
            }
            return true;
        });
    } catch (const std::exception&) {
        return ConvertReadError;
    }
}

}  // namespace convertentry
