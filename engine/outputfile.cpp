#include "outputfile.h"

#include "jobfolder.h"
#include "reporter.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <utility>
#include <vector>

namespace {

bool synced = true;

// Room for the largest file of a run as one buffer: a restart point of a molecule run holds a few
// hundred kilobytes. A larger file goes out in writes of this size.
constexpr std::size_t buffer_size = std::size_t{1} << 20;

// The buffers of the files put in place, kept for the next files: a run writes thousands of files,
// and a buffer taken from the system and handed back for each costs more than its writes.
std::vector<std::unique_ptr<char[]>>& spare_buffers()
{
    static std::vector<std::unique_ptr<char[]>> spare;
    return spare;
}

std::unique_ptr<char[]> take_buffer()
{
    std::vector<std::unique_ptr<char[]>>& spare = spare_buffers();
    if (spare.empty())
        return std::make_unique_for_overwrite<char[]>(buffer_size);
    std::unique_ptr<char[]> buffer = std::move(spare.back());
    spare.pop_back();
    return buffer;
}

void keep_buffer(std::unique_ptr<char[]> buffer)
{
    spare_buffers().push_back(std::move(buffer));
}

// The rename reaches the disk with the folder's entry. Some file systems cannot sync a folder;
// the file itself is complete on the disk by then, so that is no failure of the write.
void sync_folder()
{
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

// Puts an unsynced file in place by exchanging it with the plain file under the name, then removes
// the previous file, now under the temporary: false where the name holds no plain file (nothing
// yet, a link, or what a rename could not replace) or the file system cannot exchange. A rename
// over a file makes some file systems (ext4) start writing the new file to the disk at once, so
// that a crash leaves its content rather than nothing; a report that the next one replaces within
// milliseconds need not reach the disk at all, and with an exchange it does not, while a reader
// still finds the previous or the complete new file under the name, and one that opened the
// previous file reads it to its end.
bool exchange_into_place(const std::string& temporary, const std::string& name)
{
    struct stat status;
    if (::lstat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, name.c_str(), RENAME_EXCHANGE) != 0)
        return false;
    std::remove(temporary.c_str());
    return true;
}

// Puts the closed temporary under the name: an unsynced file by an exchange where it can, else by a
// rename over the target.
bool put_under_name(const std::string& temporary, const std::string& name, bool sync)
{
    return (!sync && exchange_into_place(temporary, name)) || std::rename(temporary.c_str(), name.c_str()) == 0;
}

// Brings the file to the disk unless told otherwise, closes it and puts it under the target's name;
// false when any of it failed, which leaves no temporary behind.
bool put_in_place(std::FILE* file, const std::string& temporary, const std::string& name, bool sync)
{
    const bool written = std::fflush(file) == 0 && (!sync || ::fsync(::fileno(file)) == 0);
    if (!close_checked(file) || !written || !put_under_name(temporary, name, sync)) {
        std::remove(temporary.c_str());
        return false;
    }
    if (sync)
        sync_folder();
    return true;
}

// The one commit under way in the background, the buffer of its file, the name it puts in place and
// the temporary it renames. The future of an asynchronous task waits for it when destroyed, before
// the buffer goes, so the process never ends before it is done.
struct background_commit {
    std::unique_ptr<char[]> buffer;
    std::future<bool> done;
    std::string name;
    std::string temporary;

    bool involves(const std::string& file) const { return done.valid() && (file == name || file == temporary); }
};

background_commit& pending_commit()
{
    static background_commit pending;
    return pending;
}

}  // namespace

output_file::output_file(std::string name, std::string temporary)
    : name_(std::move(name)), temporary_(temporary.empty() ? name_ + ".tmp" : std::move(temporary))
{
}

output_file::~output_file()
{
    if (!file_)
        return;
    std::fclose(file_);
    std::remove(temporary_.c_str());
}

bool output_file::open()
{
    // Only a file under the name or temporary of the commit under way waits for it: the reports
    // written meanwhile go on beside its wait on the disk.
    const background_commit& pending = pending_commit();
    if (pending.involves(name_) || pending.involves(temporary_))
        settle_background_commit();
    // A name that a folder or the like holds cannot take the file: the rename would fail.
    struct stat status;
    if (!within_job_folder(name_) || (::stat(name_.c_str(), &status) == 0 && !S_ISREG(status.st_mode)))
        return false;
    file_ = std::fopen(temporary_.c_str(), "w");
    if (!file_)
        return false;
    buffer_ = take_buffer();
    std::setvbuf(file_, buffer_.get(), _IOFBF, buffer_size);
    // Only the run writes the file, and a committer thread takes it over only once the run is done
    // with it: no call needs the stream's lock (a restart point writes each of its ten thousand
    // values with a call of its own).
    __fsetlocking(file_, FSETLOCKING_BYCALLER);
    return true;
}

void output_file::commit()
{
    if (!put_in_place(std::exchange(file_, nullptr), temporary_, name_, synced))
        report_write_failure(name_);
    keep_buffer(std::move(buffer_));
}

void output_file::commit_in_background()
{
    settle_background_commit();
    std::FILE* file = std::exchange(file_, nullptr);
    // What the run wrote is checked here, where a failure can still stop it before it goes on.
    if (std::fflush(file) != 0 || std::ferror(file)) {
        std::fclose(file);
        std::remove(temporary_.c_str());
        report_write_failure(name_);
    }
    background_commit& pending = pending_commit();
    pending.name = name_;
    pending.temporary = temporary_;
    // The buffer stays with the file until it is closed.
    pending.buffer = std::move(buffer_);
    pending.done = std::async(std::launch::async, [file, temporary = temporary_, name = name_, sync = synced] {
        return put_in_place(file, temporary, name, sync);
    });
}

void settle_background_commit()
{
    background_commit& pending = pending_commit();
    if (!pending.done.valid())
        return;
    const bool put = pending.done.get();
    keep_buffer(std::move(pending.buffer));
    if (!put)
        report_write_failure(pending.name);
}

unsynced_outputs::unsynced_outputs() : kept_(std::exchange(synced, false)) {}

unsynced_outputs::~unsynced_outputs()
{
    synced = kept_;
}

bool close_checked(std::FILE* file)
{
    const bool written = !std::ferror(file);
    return std::fclose(file) == 0 && written;
}

std::string write_failure_text(const std::string& name)
{
    return format_text("Could not write file '%s'.\n", name.c_str());
}

void report_write_failure(const std::string& name)
{
    stop("%s", write_failure_text(name).c_str());
}
