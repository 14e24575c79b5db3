#pragma once

// The job folder's claim by one engine: an advisory lock on a file in the folder, which the
// kernel releases when the process ends in any way, so that a killed run never blocks the next.
class folder_lock {
public:
    folder_lock() = default;
    folder_lock(const folder_lock&) = delete;
    folder_lock& operator=(const folder_lock&) = delete;
    ~folder_lock();

    // Claims the current folder; false when another engine holds it. A folder in which the lock
    // file cannot be created is not refused: the run reports its own file errors there.
    bool acquire();

private:
    int descriptor_ = -1;
};
