/*
 * Reads and writes files through POSIX descriptors in CFile, and through a buffered C stream laid
 * over the same descriptor in CStdioFile. Once the stream exists it owns the descriptor, so fclose
 * ends both. Open must succeed before data is moved; it reports failure by its result and the
 * optional error object, while the constructors and the transfer calls throw a CFileException
 * built from errno. Bytes written to a stream may wait in its buffer until a flush, seek, length
 * call or close. On a read-write stream, C requires a seek when switching between reading and
 * writing.
 */
#include "file.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

// Whether the folder that would hold the file exists.
bool FolderExists(const char* path)
{
    const std::string_view p(path);
    const size_t slash = p.rfind('/');
    // A bare name lies in the current folder, which is taken to exist.
    if (slash == std::string_view::npos)
        return true;
    // For "/a" the slash is at 0, so the slash itself is kept and the folder is "/" instead of an
    // empty string.
    const std::string folder(p.substr(0, slash == 0 ? 1 : slash));
    struct stat st;
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int CFile::CauseFromErrno(int error)
{
    // Several errno values share one cause; callers that need the difference find the raw value in
    // m_lOsError.
    switch (error) {
    case 0:
        return CFileException::none;
    case ENOENT:
        return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return CFileException::badPath;
    case EMFILE:
    case ENFILE:
        return CFileException::tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return CFileException::accessDenied;
    case EBADF:
        return CFileException::invalidFile;
    case ENOTEMPTY:
        return CFileException::removeCurrentDir;
    case EINVAL:
    case ESPIPE:
    case EOVERFLOW:
        return CFileException::badSeek;
    case EIO:
        return CFileException::hardIO;
    case EBUSY:
    case ETXTBSY:
        return CFileException::sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return CFileException::diskFull;
    default:
        return CFileException::genericException;
    }
}

void CFile::ThrowLastError() const
{
    // Copied first, because building the arguments may change errno.
    const int error = errno;
    AfxThrowFileException(CauseFromErrno(error), error, m_strFileName);
}

CFile::CFile(LPCTSTR fileName, UINT openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw error;
}

CFile::~CFile()
{
    // A destructor must not throw, so a failed close goes unreported here; call Close to learn of
    // it.
    if (m_hFile != hFileNull)
        ::close(m_hFile);
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    // The descriptor held so far is given up even when the new open fails.
    Abort();
    int flags = O_CLOEXEC;
    switch (openFlags & 3) {
    case modeWrite:
        flags |= O_WRONLY;
        break;
    case modeReadWrite:
        flags |= O_RDWR;
        break;
    default:
        flags |= O_RDONLY;
        break;
    }
    // modeCreate empties an existing file unless modeNoTruncate is set as well.
    if (openFlags & modeCreate)
        flags |= (openFlags & modeNoTruncate) ? O_CREAT : O_CREAT | O_TRUNC;

    const char* name = fileName ? fileName : "";
    int fd = ::open(name, flags, 0666);
    int failure = fd < 0 ? errno : 0;
    if (fd >= 0 && (flags & O_ACCMODE) == O_RDONLY) {
        // A folder opens for reading here but is no file to the program; for writing it does not
        // open (EISDIR), without a look at it.
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            fd = -1;
            failure = EISDIR;
        }
    }
    if (fd < 0) {
        if (error) {
            // For "a/b" the cause is badPath when folder "a" is missing, and fileNotFound when
            // only "b" is.
            error->m_cause = CauseFromErrno(failure);
            // A missing folder on the way is a bad path, not a missing file.
            if (failure == ENOENT && !FolderExists(name))
                error->m_cause = CFileException::badPath;
            error->m_lOsError = failure;
            error->m_strFileName = name;
        }
        return FALSE;
    }
    m_hFile = fd;
    m_strFileName = name;
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count)
{
    auto* out = static_cast<char*>(buffer);
    UINT done = 0;
    // One read may deliver less than asked, so it repeats until the count is met or the file ends.
    // Asking for 100 bytes with 30 left returns 30; a short count means end of file, not an error.
    while (done < count) {
        const ssize_t n = ::read(m_hFile, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowLastError();
        }
        if (n == 0)
            break;
        done += UINT(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    const auto* in = static_cast<const char*>(buffer);
    UINT done = 0;
    // The system may take only part of the data; the loop goes on from the first byte not yet
    // written.
    while (done < count) {
        const ssize_t n = ::write(m_hFile, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowLastError();
        }
        done += UINT(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    // Any origin other than current or end counts from the start of the file.
    const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    const off_t position = ::lseek(m_hFile, off_t(offset), whence);
    if (position < 0)
        ThrowLastError();
    return ULONGLONG(position);
}

ULONGLONG CFile::GetPosition() const
{
    const off_t position = ::lseek(m_hFile, 0, SEEK_CUR);
    if (position < 0)
        ThrowLastError();
    return ULONGLONG(position);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st;
    if (::fstat(m_hFile, &st) != 0)
        ThrowLastError();
    return ULONGLONG(st.st_size);
}

void CFile::SetLength(ULONGLONG length)
{
    if (::ftruncate(m_hFile, off_t(length)) != 0)
        ThrowLastError();
}

// EINVAL is let pass, since it comes from descriptors that cannot be synced, such as pipes.
void CFile::Flush()
{
    // Writes reach the system at once; flushing hands them on to the disk.
    if (::fsync(m_hFile) != 0 && errno != EINVAL)
        ThrowLastError();
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    const int fd = m_hFile;
    // Cleared before the close, so that after a throw the object counts as closed and the
    // destructor does not close the same number again.
    m_hFile = hFileNull;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowLastError();
}

void CFile::Abort()
{
    if (m_hFile != hFileNull)
        ::close(m_hFile);
    m_hFile = hFileNull;
}

CString CFile::GetFileName() const
{
    // Without a slash ReverseFind gives -1, so Mid starts at 0 and returns the whole name;
    // "dir/a.txt" starts at 4.
    return m_strFileName.Mid(m_strFileName.ReverseFind('/') + 1);
}

void CFile::Remove(LPCTSTR fileName)
{
    if (::unlink(fileName) != 0) {
        const int error = errno;
        AfxThrowFileException(CauseFromErrno(error), error, fileName);
    }
}

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName)
{
    // POSIX rename replaces an existing newName. A failure carries oldName, even if newName caused
    // it.
    if (std::rename(oldName, newName) != 0) {
        const int error = errno;
        AfxThrowFileException(CauseFromErrno(error), error, oldName);
    }
}

CStdioFile::CStdioFile(LPCTSTR fileName, UINT openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw error;
}

CStdioFile::~CStdioFile()
{
    // Runs before the base destructor, which then finds hFileNull and does not close the
    // descriptor twice.
    Abort();
}

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    if (!CFile::Open(fileName, openFlags, error))
        return FALSE;
    // The mode must agree with the access the descriptor was opened with. "wb" does not truncate
    // under fdopen; that was settled by the flags in CFile::Open.
    const char* mode = (openFlags & 3) == modeWrite ? "wb" : (openFlags & 3) == modeReadWrite ? "r+b" : "rb";
    m_pStream = ::fdopen(m_hFile, mode);
    if (!m_pStream) {
        const int failure = errno;
        // No stream took over the descriptor, so the base version closes it directly.
        CFile::Abort();
        if (error) {
            error->m_cause = CauseFromErrno(failure);
            error->m_lOsError = failure;
            error->m_strFileName = fileName;
        }
        return FALSE;
    }
    return TRUE;
}

BOOL CStdioFile::ReadString(CString& line)
{
    // "a\r\nb" yields "a", then "b", then FALSE. An empty line still returns TRUE, and a '\r' is
    // dropped only right before '\n'. getc_unlocked takes no lock, so threads must not share the
    // stream without their own locking.
    std::string text;
    int ch;
    while ((ch = getc_unlocked(m_pStream)) != EOF && ch != '\n')
        text += char(ch);
    if (ch == EOF) {
        if (std::ferror(m_pStream))
            ThrowLastError();
        if (text.empty()) {
            line.Empty();
            return FALSE;
        }
    } else if (!text.empty() && text.back() == '\r') {
        text.pop_back();
    }
    line = CString(std::string_view(text));
    return TRUE;
}

void CStdioFile::WriteString(LPCTSTR text)
{
    if (!text)
        AfxThrowInvalidArgException();
    if (std::fputs(text, m_pStream) == EOF)
        ThrowLastError();
}

UINT CStdioFile::Read(void* buffer, UINT count)
{
    const size_t n = std::fread(buffer, 1, count, m_pStream);
    // A short count alone may just be the end of the file; ferror tells a real failure apart.
    if (n < count && std::ferror(m_pStream))
        ThrowLastError();
    return UINT(n);
}

void CStdioFile::Write(const void* buffer, UINT count)
{
    if (std::fwrite(buffer, 1, count, m_pStream) != count)
        ThrowLastError();
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from)
{
    const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    if (::fseeko(m_pStream, off_t(offset), whence) != 0)
        ThrowLastError();
    // fseeko returns only success or failure, so the new offset is asked for separately.
    return GetPosition();
}

ULONGLONG CStdioFile::GetPosition() const
{
    // ftello allows for buffered bytes, which the descriptor's own offset does not.
    const off_t position = ::ftello(m_pStream);
    if (position < 0)
        ThrowLastError();
    return ULONGLONG(position);
}

ULONGLONG CStdioFile::GetLength() const
{
    // Buffered bytes must reach the file first, or fstat would report a length without them.
    if (std::fflush(m_pStream) != 0)
        ThrowLastError();
    return CFile::GetLength();
}

void CStdioFile::SetLength(ULONGLONG length)
{
    // Pending bytes go out before the cut; written later, they could lengthen the file again.
    if (std::fflush(m_pStream) != 0)
        ThrowLastError();
    CFile::SetLength(length);
}

void CStdioFile::Flush()
{
    // Hands the buffer to the system only; unlike CFile::Flush it does not wait for the disk.
    if (m_pStream && std::fflush(m_pStream) != 0)
        ThrowLastError();
}

void CStdioFile::Close()
{
    std::FILE* stream = m_pStream;
    // Both members are cleared before fclose, which frees the stream even when it fails. Its last
    // flush can fail, for example on a full disk, so the result is checked.
    m_pStream = nullptr;
    m_hFile = hFileNull;
    if (stream && std::fclose(stream) != 0)
        ThrowLastError();
}

void CStdioFile::Abort()
{
    // fclose still writes out what is buffered; Abort merely ignores errors.
    if (m_pStream)
        std::fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = hFileNull;
}
