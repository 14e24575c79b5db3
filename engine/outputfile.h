#pragma once

#include <cstdio>
#include <memory>
#include <string>

// A file the run writes whole: created under a temporary name in the job folder and put in place
// by a rename once its bytes are on the disk, so that a kill or a full disk leaves the previous
// file or the complete new one, never an empty or partial one.
class output_file {
public:
    // The temporary is name + ".tmp" unless given.
    explicit output_file(std::string name, std::string temporary = {});
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;
    // One never committed leaves no temporary behind.
    ~output_file();

    // Creates the temporary; false when it cannot be created or the name is not free for a file.
    bool open();
    std::FILE* file() const { return file_; }
    const std::string& name() const { return name_; }
    // Checks every write, brings the file to the disk (unless unsynced_outputs says otherwise) and
    // renames it over the target; a failure removes the temporary, keeps the previous file and stops
    // the run.
    void commit();
    // Checks every write and leaves the rest of commit to a thread while the run goes on: for the
    // restart points, whose wait on the disk would otherwise hold up the reports and the search. The
    // next file committed in the background, a file opened under the same name or temporary, a
    // restart point read and the end of the run wait for it first and stop the run if it failed.
    void commit_in_background();

private:
    std::string name_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    // The file's bytes until it is committed: a report or restart point reaches the disk in one
    // write instead of one for every few kilobytes.
    std::unique_ptr<char[]> buffer_;
};

// While one lives, committed files are put in place without waiting for the disk: the periodic
// reports, which the next report replaces. A file already under the name is exchanged with the new
// one and then removed, so that the reports replaced within milliseconds need not reach the disk
// at all. A kill still leaves the previous or the complete new file; only a power cut can lose the
// reports, never the restart point written beside them, which is always on the disk before its
// rename, as are the end results.
class unsynced_outputs {
public:
    unsynced_outputs();
    unsynced_outputs(const unsynced_outputs&) = delete;
    unsynced_outputs& operator=(const unsynced_outputs&) = delete;
    ~unsynced_outputs();

private:
    bool kept_;
};

// Waits for a file committed in the background; its failure stops the run.
void settle_background_commit();

// Closes a file written in place; false when any of its writes or the close failed.
bool close_checked(std::FILE* file);
// "Could not write file '%s'.\n" with the name.
std::string write_failure_text(const std::string& name);
// The write failure as an error: the run stops.
[[noreturn]] void report_write_failure(const std::string& name);
