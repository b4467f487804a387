#include "platform/SettingsStore.h"

#include "platform/LatestWriter.h"
#include "platform/Log.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace plat {

namespace fs = std::filesystem;

namespace {

// Version 1 files are plain "key=value" lines; version 2 adds the checksum lines.
constexpr std::string_view kHeader = "# longshot settings v2";
constexpr std::string_view kCheckMark = "#~";  // then the line's CRC-32 as 8 lowercase hex digits
constexpr std::string_view kEndMark = "#end "; // then how many entries the file holds

using Values = SettingsStore::Values;

enum class ReadResult { Missing, Read, Unreadable, TooLarge };

// Reads the whole file; Missing only when there is nothing at the path. Any error on the way is
// Unreadable, never a short read taken for the whole: a save loaded in part and written back would
// lose the rest without a copy kept. A file past the size limit is not read at all.
ReadResult readAll(const fs::path& file, std::string& out) {
    std::error_code ec;
    auto status = fs::status(file, ec);
    if (ec) {
        const bool absent = ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
        return absent ? ReadResult::Missing : ReadResult::Unreadable;
    }
    if (!fs::exists(status)) return ReadResult::Missing;
    if (!fs::is_regular_file(status)) return ReadResult::Unreadable;
    if (fs::file_size(file, ec) > SettingsStore::kMostFileBytes && !ec) return ReadResult::TooLarge;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    out.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return ReadResult::Unreadable;
        }
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.size() > SettingsStore::kMostFileBytes) { // grew since it was measured
            ::close(fd);
            return ReadResult::TooLarge;
        }
    }
    ::close(fd);
    return ReadResult::Read;
}

std::optional<std::int32_t> parseValue(std::string_view text) {
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// CRC-32 (IEEE): it catches every single-bit error and every burst up to 32 bits in a line.
std::uint32_t crc32(std::string_view text) {
    std::uint32_t crc = 0xffffffffu;
    for (char c : text) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string checkLine(std::string_view entry) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string line(kCheckMark);
    std::uint32_t crc = crc32(entry);
    for (int shift = 28; shift >= 0; shift -= 4)
        line.push_back(kHex[(crc >> shift) & 0xfu]);
    return line;
}

// Only the exact form written counts: a flipped bit that turned a digit's case would otherwise pass.
bool checks(std::string_view entry, std::string_view line) {
    return line == checkLine(entry);
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool allOf(std::string_view text, std::string_view allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

bool wellFormedCheck(std::string_view line) {
    return line.size() == kCheckMark.size() + 8 && startsWith(line, kCheckMark) &&
           allOf(line.substr(kCheckMark.size()), "0123456789abcdef");
}

bool wellFormedEnd(std::string_view line) {
    return startsWith(line, kEndMark) && allOf(line.substr(kEndMark.size()), "0123456789");
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1); // edited on another system
        lines.push_back(line);
    }
    return lines;
}

bool isComment(std::string_view line) {
    return line.empty() || line.front() == '#';
}

// Reads a "key=value" line into the values; false if it is not one.
bool readEntry(std::string_view line, Values& values) {
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view key = line.substr(0, eq);
    if (!SettingsStore::validKey(key)) return false;
    std::optional<std::int32_t> value = parseValue(line.substr(eq + 1));
    if (!value) return false;
    values.insert_or_assign(std::string(key), *value);
    return true;
}

// An old file: every good line is trusted.
void decodePlain(const std::vector<std::string_view>& lines, SettingsStore::Decoded& out) {
    for (std::string_view line : lines)
        if (!isComment(line) && !readEntry(line, out.values)) ++out.skipped;
    out.damaged = out.skipped > 0;
}

// A checked file: an entry counts only when the line after it is its checksum.
void decodeChecked(const std::vector<std::string_view>& lines, SettingsStore::Decoded& out) {
    bool damaged = lines.empty() || lines.front() != kHeader;
    std::optional<std::string_view> pending; // an entry waiting for its checksum
    std::size_t entries = 0;
    std::optional<std::size_t> declared;
    auto dropPending = [&] {
        if (pending) ++out.skipped;
        pending.reset();
    };
    for (std::string_view line : lines) {
        if (declared) { // nothing follows the end line in a file we wrote
            if (!line.empty()) damaged = true;
            continue;
        }
        if (startsWith(line, kCheckMark)) {
            if (pending && checks(*pending, line) && readEntry(*pending, out.values))
                ++entries;
            else
                ++out.skipped;
            pending.reset();
        } else if (startsWith(line, kEndMark)) {
            dropPending();
            std::size_t n = 0;
            std::string_view digits = line.substr(kEndMark.size());
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
            if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) damaged = true;
            declared = n;
        } else if (isComment(line)) {
            dropPending();
        } else {
            dropPending();
            pending = line;
        }
    }
    dropPending();
    out.damaged = damaged || out.skipped > 0 || !declared || *declared != entries;
}

} // namespace

SettingsStore::Decoded SettingsStore::decode(std::string_view text) {
    Decoded out;
    std::vector<std::string_view> lines = splitLines(text);
    // A well-formed checksum or end line anywhere marks a checked file, even one whose header was
    // damaged; an old file's own comments are never mistaken for one.
    bool checked = std::any_of(lines.begin(), lines.end(), [](std::string_view l) {
        return l == kHeader || wellFormedCheck(l) || wellFormedEnd(l);
    });
    if (checked)
        decodeChecked(lines, out);
    else
        decodePlain(lines, out);
    return out;
}

namespace {

// What one entry adds to the file: its line and its checksum line.
std::size_t entryBytes(std::string_view key, std::int32_t value) {
    return key.size() + 1 + std::to_string(value).size() + 1 + kCheckMark.size() + 8 + 1;
}

} // namespace

std::string SettingsStore::encode(const Values& values) {
    std::string text;
    text.reserve(40 + values.size() * 36);
    text.append(kHeader).push_back('\n');
    std::string entry;
    for (const auto& [key, value] : values) {
        entry.assign(key).append("=").append(std::to_string(value));
        text.append(entry).push_back('\n');
        text.append(checkLine(entry)).push_back('\n');
    }
    text.append(kEndMark).append(std::to_string(values.size())).push_back('\n');
    return text;
}

namespace {

std::string errnoText() {
    return std::strerror(errno);
}

bool syncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

SettingsStore::SettingsStore(fs::path file, Log* log) : file_(std::move(file)), log_(log) {
    load();
}

SettingsStore::~SettingsStore() {
    flushNow();
    writer_.reset();
}

void SettingsStore::writeInBackground() {
    if (writer_ || file_.empty()) return;
    writer_ = std::make_unique<LatestWriter>([this](const std::string& contents, std::string& why) {
        const DiskWrite done = writeOut(contents, why);
        lastCopyFailed_ = done == DiskWrite::CopyFailed;
        return done == DiskWrite::Written;
    });
}

// What the writer made of the newest values: a failure puts them back as unwritten, so that the
// next flush hands them over again, as a foreground store tries again; and is reported as one.
void SettingsStore::takeBackgroundOutcome() {
    std::optional<LatestWriter::Outcome> done = writer_->takeOutcome();
    if (!done || done->number != handedOver_) return; // newer values are on their way
    backgroundFailed_ = !done->ok;
    if (done->ok) {
        copyFailedAt_.reset();
        writeFailReported_ = false;
        saveFailure_.clear();
        return;
    }
    dirty_ = true;
    if (lastCopyFailed_)
        copyFailedAt_ = handedAt_;
    else
        copyFailedAt_.reset();
    saveFailure_ = done->why;
    reportWriteFailure(done->why);
}

void SettingsStore::setCopyFailure(std::string why, bool triedAgain) {
    copyFailure_ = std::move(why);
    copyTriedAgain_ = triedAgain || copyFailure_.empty();
}

void SettingsStore::waitForWrites() const {
    if (writer_) writer_->wait();
}

bool SettingsStore::flushNow() {
    if (!writer_) return flushHere();
    writer_->wait();
    takeBackgroundOutcome();
    // Nothing is under way, so the write can run here.
    backgroundFailed_ = !flushHere();
    return !backgroundFailed_;
}

bool SettingsStore::validKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

void SettingsStore::load() {
    if (file_.empty()) return;
    std::string text;
    switch (readAll(file_, text)) {
    case ReadResult::Missing:
        return;
    case ReadResult::Unreadable:
        damaged_ = true;
        if (log_)
            log_->error("settings file " + file_.string() + " could not be read; starting from defaults");
        return;
    case ReadResult::TooLarge:
        damaged_ = oversize_ = true;
        if (log_)
            log_->error("settings file " + file_.string() + " is larger than " +
                        std::to_string(kMostFileBytes >> 20) +
                        " MiB, far more than the game writes; it is kept aside and defaults are used");
        return;
    case ReadResult::Read:
        break;
    }
    Decoded decoded = decode(text);
    values_ = std::move(decoded.values);
    if (decoded.damaged) {
        damaged_ = true;
        std::size_t skipped = decoded.skipped;
        if (log_)
            log_->error("settings file " + file_.string() + " is damaged: " +
                        (skipped == 0 ? std::string("it is incomplete or altered")
                                      : "skipped " + std::to_string(skipped) +
                                            (skipped == 1 ? " unreadable line" : " unreadable lines")));
    }
}

void SettingsStore::asked(std::string_view key) const {
    if (asked_.find(key) == asked_.end()) asked_.emplace(key);
}

std::int32_t SettingsStore::get(std::string_view key, std::int32_t fallback) const {
    asked(key);
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool SettingsStore::has(std::string_view key) const {
    asked(key);
    return values_.find(key) != values_.end();
}

void SettingsStore::set(std::string_view key, std::int32_t value) {
    if (!validKey(key)) {
        if (log_)
            log_->error("settings key \"" + std::string(key) +
                        "\" refused: use letters, digits and _.- only");
        return;
    }
    asked(key);
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == value) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    dirty_ = true;
    ++changes_;
}

// The values to write, within the size a file may have: first the keys this run has used, then
// the others in their order. `leftOut` counts the keys that did not fit.
SettingsStore::Values SettingsStore::kept(std::size_t& leftOut) const {
    leftOut = 0;
    std::size_t bytes = kHeader.size() + 1 + kEndMark.size() + 20 + 1;
    std::size_t all = bytes;
    for (const auto& [key, value] : values_)
        all += entryBytes(key, value);
    if (all <= kMostFileBytes) return values_;
    Values out;
    auto take = [&](const std::string& key, std::int32_t value) {
        const std::size_t more = entryBytes(key, value);
        if (bytes + more > kMostFileBytes) return;
        bytes += more;
        out.emplace(key, value);
    };
    for (const auto& [key, value] : values_)
        if (asked_.count(key)) take(key, value);
    for (const auto& [key, value] : values_)
        if (!asked_.count(key)) take(key, value);
    leftOut = values_.size() - out.size();
    return out;
}

bool SettingsStore::flush() {
    if (!writer_) return flushHere();
    takeBackgroundOutcome();
    if (!dirty_ || file_.empty()) return !backgroundFailed_;
    if (copyFailedAt_ && *copyFailedAt_ == changes_) return false;
    std::size_t leftOut = 0;
    Values values = kept(leftOut);
    if (leftOut > 0) return flushNow(); // keys are dropped from memory once written: a rare case, here
    handedOver_ = writer_->handOver(encode(values));
    handedAt_ = changes_;
    dirty_ = false;
    return !backgroundFailed_;
}

bool SettingsStore::flushHere() {
    if (!dirty_) return true;
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    // A damaged file that could not be copied aside stays as it is until there is something new to
    // save: trying again every frame would only fail again.
    if (copyFailedAt_ && *copyFailedAt_ == changes_) return false;
    std::size_t leftOut = 0;
    Values values = kept(leftOut);
    if (leftOut > 0 && !leftOutReported_) {
        leftOutReported_ = true;
        damaged_ = true; // what is left out stays in the copy
        if (log_)
            log_->error("settings: " + std::to_string(leftOut) + " keys left out to keep " + file_.string() +
                        " within " + std::to_string(kMostFileBytes >> 20) + " MiB");
    }
    std::string why;
    const DiskWrite done = writeOut(encode(values), why);
    if (done != DiskWrite::Written) {
        if (done == DiskWrite::CopyFailed)
            copyFailedAt_ = changes_;
        else
            copyFailedAt_.reset();
        saveFailure_ = why;
        reportWriteFailure(why);
        return false;
    }
    copyFailedAt_.reset();
    if (leftOut > 0) values_ = std::move(values);
    dirty_ = false;
    writeFailReported_ = false;
    saveFailure_.clear();
    return true;
}

// The disk's part of a save: first the damaged file's copy when one is owed, then the write. On the
// writer's thread when there is one.
SettingsStore::DiskWrite SettingsStore::writeOut(const std::string& contents, std::string& why) {
    const fs::path path = writePath();
    if (damaged_ && !keepDamagedCopy(path, why)) return DiskWrite::CopyFailed; // never replace it unsaved
    if (!writeFile(path, contents, why)) return DiskWrite::WriteFailed;
    ++writeCount_;
    return DiskWrite::Written;
}

namespace {

// Copies a file through a temporary one, so that a copy cut short by a full disk leaves nothing
// behind, not an empty or partial copy in a slot.
bool copyWhole(const fs::path& from, const fs::path& to, std::string& why) {
    fs::path tmp = to;
    tmp += "." + std::to_string(::getpid()) + ".tmp";
    ::unlink(tmp.c_str());
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = in >= 0 ? ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666) : -1;
    bool ok = in >= 0 && out >= 0;
    char buffer[4096];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            ok = errno == EINTR;
            continue;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
    }
    ok = ok && ::fsync(out) == 0;
    if (!ok) why = errnoText();
    if (out >= 0 && ::close(out) != 0 && ok) {
        ok = false;
        why = errnoText();
    }
    if (in >= 0) ::close(in);
    if (ok && std::rename(tmp.c_str(), to.c_str()) != 0) {
        ok = false;
        why = errnoText();
    }
    if (!ok && out >= 0) ::unlink(tmp.c_str());
    return ok;
}

} // namespace

// Where the values go: through a symbolic link (or a chain of them) to the file it names, so
// that the link stays and its target is the file replaced.
fs::path SettingsStore::writePath() const {
    fs::path path = file_;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
        fs::path target = fs::read_symlink(path, ec);
        if (ec) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

bool SettingsStore::keepDamagedCopy(const fs::path& path, std::string& why) {
    // An earlier damaged copy may hold what this one lost: the copy takes the first free name.
    std::error_code ec;
    fs::path copy = path;
    copy += ".damaged";
    for (int n = 2; n <= kDamagedCopies && fs::exists(fs::symlink_status(copy, ec)); ++n) {
        copy = path;
        copy += ".damaged." + std::to_string(n);
    }
    auto status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status)) { // gone meanwhile: nothing to keep
        damaged_ = oversize_ = false;
        return true;
    }
    if (fs::is_regular_file(status) && !oversize_) {
        std::string error;
        if (!copyWhole(path, copy, error)) {
            why = "cannot keep a copy of the damaged " + path.string() + ": " + error;
            return false;
        }
    } else {
        // Something else stands where the file belongs (a folder, say), or a file too large to
        // copy: move it aside whole.
        if (fs::exists(fs::symlink_status(copy, ec))) {
            why = "cannot keep the damaged " + path.string() + ": " + copy.string() + " already exists";
            return false;
        }
        fs::rename(path, copy, ec);
        if (ec) {
            why = "cannot move the damaged " + path.string() + " aside: " + ec.message();
            return false;
        }
    }
    damaged_ = oversize_ = false; // kept: from here on the file may be replaced
    return true;
}

bool SettingsStore::makeFolders(const fs::path& dir, std::string& why) {
    std::error_code ec;
    // Only the store's own folder is made. A link may lead anywhere on the disk; making the folders
    // its target names would write where nobody asked for a file.
    const fs::path ownDir = file_.parent_path();
    if (!ownDir.empty()) {
        fs::create_directories(ownDir, ec);
        if (ec) {
            why = "cannot create folder " + ownDir.string() + ": " + ec.message();
            return false;
        }
    }
    if (!dir.empty() && !fs::exists(dir, ec)) {
        // The system's own words last, as for every other failed write: they are what a player is told.
        if (!ec) ec = std::make_error_code(std::errc::no_such_file_or_directory);
        why = "cannot write through the link " + file_.string() + " into the missing folder " + dir.string() +
              ": " + ec.message();
        return false;
    }
    return true;
}

// One open, write and close: the folders are looked at only when the file cannot be opened.
bool SettingsStore::rewriteInPlace(const fs::path& path, const std::string& contents, std::string& why) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    int fd = ::open(path.c_str(), kFlags, 0666);
    if (fd < 0 && errno == ENOENT) {
        if (!makeFolders(path.parent_path(), why)) return false;
        fd = ::open(path.c_str(), kFlags, 0666);
    }
    bool ok = fd >= 0;
    for (std::size_t done = 0; ok && done < contents.size();) {
        const ssize_t w = ::write(fd, contents.data() + done, contents.size() - done);
        if (w < 0 && errno == EINTR) continue;
        ok = w > 0;
        done += w > 0 ? static_cast<std::size_t>(w) : 0;
    }
    if (!ok) why = "cannot write " + path.string() + ": " + errnoText();
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        why = "cannot write " + path.string() + ": " + errnoText();
    }
    return ok;
}

// A browser's folder is always the page's memory, so its build leaves the disk's guard out.
#ifdef __EMSCRIPTEN__
constexpr bool kFolderInMemory = true;
#else
constexpr bool kFolderInMemory = false;
#endif

bool SettingsStore::writeFile(const fs::path& path, const std::string& contents, std::string& why) {
    if (inPlace_ || kFolderInMemory) return rewriteInPlace(path, contents, why);
    fs::path dir = path.parent_path();
    std::error_code ec;
    if (!makeFolders(dir, why)) return false;

    // A name of this process's own, so two programs saving into one folder never write the same
    // temporary file. One left by a crash of an earlier process of the same number is ours to drop.
    fs::path tmp = path;
    tmp += "." + std::to_string(::getpid()) + ".tmp";
    ::unlink(tmp.c_str());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!f) {
        why = "cannot write " + tmp.string() + ": " + errnoText();
        if (fd >= 0) {
            ::close(fd);
            fs::remove(tmp, ec);
        }
        return false;
    }
    bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
    ok = ok && std::fflush(f) == 0;
    ok = ok && ::fsync(::fileno(f)) == 0;
    if (!ok) why = "cannot write " + tmp.string() + ": " + errnoText();
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        why = "cannot write " + tmp.string() + ": " + errnoText();
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = "cannot replace " + path.string() + ": " + errnoText();
    }
    if (!ok) {
        fs::remove(tmp, ec); // ours: fopen made it
        return false;
    }
    syncDirectory(dir); // the rename is done; a failed directory sync only weakens crash safety
    return true;
}

void SettingsStore::reportWriteFailure(const std::string& why) {
    if (writeFailReported_ || !log_) return;
    writeFailReported_ = true;
    log_->error("settings not saved (will retry): " + why);
}

std::optional<std::int32_t> SettingsStore::readFromDisk(const fs::path& file, std::string_view key) {
    if (file.empty()) return std::nullopt;
    std::string text;
    if (readAll(file, text) != ReadResult::Read) return std::nullopt;
    Values values = decode(text).values;
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

fs::path SettingsStore::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "longshot";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "longshot";
    return fs::path("longshot"); // no home: beside the working directory rather than nowhere
}

} // namespace plat
