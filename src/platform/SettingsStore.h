#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace plat {

class LatestWriter;
class Log;

// Persistent whole-number settings by key, kept in a small text file ("key=value" lines). Changes
// stay in memory until flush(), which the engine calls once at the end of each frame, so a burst of
// changes costs one write. On a disk writes are atomic (temporary file, then rename; a folder in
// memory is rewritten in place, see writeInPlace()), a damaged file loads what it can and is kept
// aside before it is replaced, and no failure throws. Main thread only.
// An empty file path keeps the values in memory only.
//
// Each line the store writes is followed by a comment line holding its checksum, and the file ends
// with a comment line counting them, so a bit gone wrong or a cut-off write costs the damaged keys
// their values (they fall back to defaults) rather than handing out a wrong number. Older files
// without checksums load as plain "key=value" lines, and older readers skip the comment lines.
//
// A file larger than kMostFileBytes is not read: it is moved aside as a damaged one and defaults are
// used. Keys this version never asks for are kept for the versions that do, as long as the file
// stays within that size; the keys asked for or set in this run come first. When the file is a
// symbolic link, the store writes through it to the link's target, beside which the temporary file
// and the damaged copies go. The store makes its own folder only: a link into a folder that does not
// exist is a failed save.
class SettingsStore {
  public:
    static constexpr const char* kFileName = "settings.txt";
    // Copies of damaged files kept beside it: settings.txt.damaged, then .damaged.2 and on.
    static constexpr int kDamagedCopies = 9;
    // Thousands of times what the game writes.
    static constexpr std::size_t kMostFileBytes = std::size_t{1} << 20;

    explicit SettingsStore(std::filesystem::path file, Log* log = nullptr);
    // Writes what is still unwritten, so changes made after the last frame are not lost.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    std::int32_t get(std::string_view key, std::int32_t fallback) const;
    bool has(std::string_view key) const;
    // Keys may hold only letters, digits and "_.-"; any other key is refused with an error line.
    void set(std::string_view key, std::int32_t value);

    // Writes the file if anything changed since the last successful write. False if the write
    // failed; the values stay in memory and the next flush tries again. When the copy of a damaged
    // file could not be kept, the file is left as it is and only a later change tries again.
    bool flush();

    // Why the last write failed, while what it was to write is still unwritten; else why the last
    // copy failed (below); empty otherwise.
    const std::string& saveFailure() const { return saveFailure_.empty() ? copyFailure_ : saveFailure_; }
    // False when what saveFailure() tells will not be tried again this run.
    bool saveTriedAgain() const { return !saveFailure_.empty() || copyTriedAgain_; }

    // A front end that copies the file on to storage of its own (a browser's) tells how the last
    // copy went: why it failed, or empty once one has succeeded; `triedAgain` false when no copy will
    // be tried this run. The progress is not kept until a copy is, however well the file was written.
    void setCopyFailure(std::string why, bool triedAgain = true);

    // From now on the durable write (temporary file, sync, rename, folder sync) runs on a thread of
    // the store's own, so that a frame never waits on the disk: flush() hands the newest values over
    // and returns at once, true unless the last write it heard of failed; a failure is reported,
    // and the values tried again, at a later flush(). Without threads (a browser) keep it unused.
    void writeInBackground();
    // For a folder held in memory whose durable copy is kept elsewhere (a browser's storage, copied
    // after each write): a cut-off write there outlives nothing, so the file is rewritten where it
    // is, without the temporary file, sync and rename that guard a disk. Not for a real disk.
    void writeInPlace() { inPlace_ = true; }
    // Waits for the background write, then writes anything still unwritten here: before the
    // program exits or is suspended. The same as flush() when writing in the foreground.
    bool flushNow();
    // Blocks until what was handed over to the background writer is written (or failed), so that
    // the file holds it: for a reader of the file. Writes nothing itself.
    void waitForWrites() const;

    // What the file on disk holds for the key, ignoring any store's unwritten changes.
    static std::optional<std::int32_t> readFromDisk(const std::filesystem::path& file, std::string_view key);

    // $XDG_DATA_HOME/longshot when that is an absolute path, else $HOME/.local/share/longshot.
    static std::filesystem::path defaultDataDir();

    static bool validKey(std::string_view key);

    using Values = std::map<std::string, std::int32_t, std::less<>>;
    // What a file's text holds. Pure, so that tests and fuzzing can reach the parser directly.
    struct Decoded {
        Values values;           // only the values that can be trusted
        std::size_t skipped = 0; // lines that could not be read or whose checksum failed
        bool damaged = false;    // skipped lines, or a checked file that ends early
    };
    static Decoded decode(std::string_view text);
    // The file's text for these values, as flush() writes it.
    static std::string encode(const Values& values);

    const std::filesystem::path& file() const { return file_; }

    // Counts the values set to something new since the store was made, so that a reader can tell
    // whether what it read may have changed.
    std::uint64_t changes() const { return changes_; }

    // Counts the file writes that succeeded, so a front end whose files live in a cache it must
    // sync (a browser's storage) can tell when there is something new to sync.
    std::uint64_t writeCount() const { return writeCount_.load(); }

  private:
    void load();
    std::filesystem::path writePath() const;
    Values kept(std::size_t& leftOut) const;
    bool flushHere();
    enum class DiskWrite { Written, CopyFailed, WriteFailed };
    DiskWrite writeOut(const std::string& contents, std::string& why);
    bool writeFile(const std::filesystem::path& path, const std::string& contents, std::string& why);
    bool rewriteInPlace(const std::filesystem::path& path, const std::string& contents, std::string& why);
    bool makeFolders(const std::filesystem::path& dir, std::string& why);
    bool keepDamagedCopy(const std::filesystem::path& path, std::string& why);
    void takeBackgroundOutcome();
    void reportWriteFailure(const std::string& why);
    void asked(std::string_view key) const;

    std::filesystem::path file_;
    Log* log_ = nullptr;
    Values values_;
    mutable std::set<std::string, std::less<>> asked_; // keys this run has used: kept first
    bool dirty_ = false;
    bool inPlace_ = false;
    bool damaged_ = false;  // what is on disk could not be read in full, and has no copy yet
    bool oversize_ = false; // ... and is too large to copy: it is moved aside instead
    std::uint64_t changes_ = 0;
    std::optional<std::uint64_t> copyFailedAt_; // the change count when the damaged copy failed
    bool writeFailReported_ = false;
    bool leftOutReported_ = false;
    std::string saveFailure_;
    std::string copyFailure_;
    bool copyTriedAgain_ = true;
    std::atomic<std::uint64_t> writeCount_ = 0;
    // While writing in the background, that thread alone touches damaged_ and oversize_ (the disk's
    // part of a save does), except while it waits for work.
    std::unique_ptr<LatestWriter> writer_;
    std::uint64_t handedOver_ = 0;             // the newest values' number with the writer
    std::uint64_t handedAt_ = 0;               // the change count they were handed over at
    std::atomic<bool> lastCopyFailed_ = false; // the writer's last failure was the damaged copy's
    bool backgroundFailed_ = false;            // the last write heard of failed
};

} // namespace plat
