/*
 * Pins down the cause numbers and names of the archive and file exceptions, and what the AfxThrow
 * helpers put into the objects they throw. The tables list the causes in numeric order, so a row's
 * index is also the number its constant must have. The last test catches real exceptions and reads
 * their fields, since the type alone would not show that the details arrived.
 */
#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

struct CauseCase {
    int cause;
    const char* name;
};

// The document's load and save report name the cause, so the numbers and names must be the
// framework's.
TEST(Exceptions, ArchiveCausesCarryTheFrameworksNumbersAndNames)
{
    const CauseCase cases[] = {
        {CArchiveException::none, "none"},
        {CArchiveException::genericException, "genericException"},
        {CArchiveException::readOnly, "readOnly"},
        {CArchiveException::endOfFile, "endOfFile"},
        {CArchiveException::writeOnly, "writeOnly"},
        {CArchiveException::badIndex, "badIndex"},
        {CArchiveException::badClass, "badClass"},
        {CArchiveException::badSchema, "badSchema"},
        {CArchiveException::bufferFull, "bufferFull"},
    };
    // A constant that is renumbered or listed out of order fails against i, and the name in the
    // message tells which one.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(i, cases[i].cause) << cases[i].name;
        EXPECT_STREQ(cases[i].name, CArchiveException::CauseName(cases[i].cause));
        EXPECT_STREQ(cases[i].name, CArchiveException(cases[i].cause).what());
    }
    // bufferFull is 8, so 9 is the first number past the end. Numbers outside the range give a
    // fixed text on both sides.
    EXPECT_STREQ("unknown", CArchiveException::CauseName(9));
    EXPECT_STREQ("unknown", CArchiveException::CauseName(-1));
}

TEST(Exceptions, FileCausesCarryTheFrameworksNumbersAndNames)
{
    const CauseCase cases[] = {
        {CFileException::none, "none"},
        {CFileException::genericException, "genericException"},
        {CFileException::fileNotFound, "fileNotFound"},
        {CFileException::badPath, "badPath"},
        {CFileException::tooManyOpenFiles, "tooManyOpenFiles"},
        {CFileException::accessDenied, "accessDenied"},
        {CFileException::invalidFile, "invalidFile"},
        {CFileException::removeCurrentDir, "removeCurrentDir"},
        {CFileException::directoryFull, "directoryFull"},
        {CFileException::badSeek, "badSeek"},
        {CFileException::hardIO, "hardIO"},
        {CFileException::sharingViolation, "sharingViolation"},
        {CFileException::lockViolation, "lockViolation"},
        {CFileException::diskFull, "diskFull"},
        {CFileException::endOfFile, "endOfFile"},
    };
    // The row index is the expected number here too, from none at 0 to endOfFile at 14, which
    // makes 15 the first unknown cause.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(i, cases[i].cause) << cases[i].name;
        EXPECT_STREQ(cases[i].name, CFileException::CauseName(cases[i].cause));
    }
    EXPECT_STREQ("unknown", CFileException::CauseName(15));
}

TEST(Exceptions, ThrowHelpersRaiseTheirClassWithItsDetails)
{
    try {
        AfxThrowArchiveException(CArchiveException::badSchema, "a.pld");
        // Reached only if the helper returns. Without it, a helper that throws nothing would pass
        // unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(CArchiveException::badSchema, e.m_cause);
        EXPECT_STREQ("a.pld", e.m_strFileName);
    }
    try {
        AfxThrowFileException(CFileException::diskFull, 28, "b.pld");
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(CFileException::diskFull, e.m_cause);
        // The system error number is carried along unchanged, beside the portable cause.
        EXPECT_EQ(28, e.m_lOsError);
        EXPECT_STREQ("b.pld", e.m_strFileName);
    }
    EXPECT_THROW(AfxThrowInvalidArgException(), CInvalidArgException);
    EXPECT_THROW(AfxThrowMemoryException(), CMemoryException);
    // EXPECT_THROW also accepts derived classes, so this only requires something that callers
    // catching CException will see.
    EXPECT_THROW(AfxThrowNotSupportedException(), CException);
}

}  // namespace
