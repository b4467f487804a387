#pragma once

#include <filesystem>
#include <string>

namespace plat {

// Holds a data folder for one running game. Two copies of the game on one folder would each write
// back the whole store they loaded, and the last to save would undo the other's progress. The hold
// is an advisory lock on a file in the folder, which the system lets go of when the process ends,
// however it ends: a crashed game never leaves its folder held.
class DataFolderLock {
  public:
    static constexpr const char* kFileName = "longshot.lock";

    enum class Result {
        Held,        // ours until this object goes
        HeldByOther, // another running program holds the folder
        NotLocked,   // the lock file could not be made (a read-only folder, say): go on without
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Creates the folder when it is missing. `why` tells what went wrong when the result is not Held.
    Result take(const std::filesystem::path& folder, std::string& why);

    // The words for a second copy of the game to say before it exits.
    static std::string heldMessage(const std::filesystem::path& folder);

  private:
    int fd_ = -1;
};

} // namespace plat
