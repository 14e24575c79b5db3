/*
 * Gives the cause codes of file and archive exceptions their names and gathers the throw
 * statements into one set of functions. For both classes what() looks up the stored cause through
 * CauseName, so the text lies in static storage and outlives the exception object.
 */
#include "exceptions.h"

#include <iterator>

const char* CFileException::CauseName(int cause)
{
    // The cause is the index, so the order must follow the enum in the header: fileNotFound is 2
    // and gives names[2]. A code outside the table gives "unknown".
    static const char* const names[] = {
        "none",         "genericException", "fileNotFound",     "badPath",       "tooManyOpenFiles",
        "accessDenied", "invalidFile",      "removeCurrentDir", "directoryFull", "badSeek",
        "hardIO",       "sharingViolation", "lockViolation",    "diskFull",      "endOfFile"};
    return cause >= 0 && cause < int(std::size(names)) ? names[cause] : "unknown";
}

const char* CFileException::what() const noexcept
{
    return CauseName(m_cause);
}

const char* CArchiveException::CauseName(int cause)
{
    // Archive causes are numbered on their own: endOfFile is 3 here but 14 for files.
    static const char* const names[] = {"none",     "genericException", "readOnly",  "endOfFile", "writeOnly",
                                        "badIndex", "badClass",         "badSchema", "bufferFull"};
    return cause >= 0 && cause < int(std::size(names)) ? names[cause] : "unknown";
}

const char* CArchiveException::what() const noexcept
{
    return CauseName(m_cause);
}

void AfxThrowInvalidArgException()
{
    throw CInvalidArgException();
}

void AfxThrowMemoryException()
{
    throw CMemoryException();
}

void AfxThrowNotSupportedException()
{
    throw CNotSupportedException();
}

void AfxThrowUserException()
{
    throw CUserException();
}

void AfxThrowFileException(int cause, LONG osError, const char* fileName)
{
    throw CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause, const char* fileName)
{
    throw CArchiveException(cause, fileName);
}
