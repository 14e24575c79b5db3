#include "outputfile.h"

#include "jobfolder.h"
#include "reporter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

bool synced = true;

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
    // A name that a folder or the like holds cannot take the file: the rename would fail.
    struct stat status;
    if (!within_job_folder(name_) || (::stat(name_.c_str(), &status) == 0 && !S_ISREG(status.st_mode)))
        return false;
    file_ = std::fopen(temporary_.c_str(), "w");
    return file_ != nullptr;
}

void output_file::commit()
{
    std::FILE* file = std::exchange(file_, nullptr);
    const bool written = std::fflush(file) == 0 && (!synced || ::fsync(::fileno(file)) == 0);
    if (!close_checked(file) || !written || std::rename(temporary_.c_str(), name_.c_str()) != 0) {
        std::remove(temporary_.c_str());
        report_write_failure(name_);
    }
    if (synced)
        sync_folder();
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
