/*
 * Takes and releases the per-folder lock: take() makes the folder, opens the lock file, tries
 * flock without waiting, and keeps the descriptor in fd_ on success. The descriptor is the hold,
 * so it stays open until the destructor or a later successful take() closes it.
 */
#include "platform/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace plat {

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_); // closing lets go of the lock
}

DataFolderLock::Result DataFolderLock::take(const std::filesystem::path& folder, std::string& why) {
    std::error_code ec;
    // An error here is not looked at: open() below then fails and gives the reason.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / kFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC); // one left in a now read-only folder
    if (fd < 0) {
        why = "cannot make " + file.string() + ": " + std::strerror(errno);
        return Result::NotLocked;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved before close(), which may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            why = heldMessage(folder);
            return Result::HeldByOther;
        }
        why = "cannot lock " + file.string() + ": " + std::strerror(error);
        return Result::NotLocked;
    }
    // An earlier hold goes only once the new one is sure, so a failed take leaves it standing.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return Result::Held;
}

std::string DataFolderLock::heldMessage(const std::filesystem::path& folder) {
    return "Longshot is already running with the data folder " + folder.string() +
           ". Close it first, or start this one with another folder (--data-dir).";
}

} // namespace plat
