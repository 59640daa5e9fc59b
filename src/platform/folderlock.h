#pragma once
// One running copy per data folder: a kernel lock (flock) on a file inside the
// folder. It is held by the open file, so it ends with the tool however the tool
// ends, a neighbouring folder has a lock of its own, and a copy of the folder
// carries no lock at all, only a file.

#include <QString>

namespace velto {

class FolderLock {
public:
    enum class Result { Held, HeldByOther, Failed };

    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // Takes the lock on file (made, mode 0600, when missing) without waiting,
    // and writes our process id into it for people to read. A lock this object
    // held before is given up first. Failed for anything but a regular file
    // (a link, a fifo, a folder) and for a file that cannot be opened.
    Result lock(const QString& file);

private:
    void release();
    int m_fd = -1;
};

} // namespace velto
