#include "platform/SettingsStore.h"

#include "platform/Log.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace plat {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "# longshot settings v1";

using Values = std::map<std::string, std::int32_t, std::less<>>;

enum class ReadResult { Missing, Read, Unreadable };

// Reads the whole file; Missing when there is nothing at the path.
ReadResult readAll(const fs::path& file, std::string& out) {
    std::error_code ec;
    auto status = fs::status(file, ec);
    if (ec || !fs::exists(status)) return ReadResult::Missing;
    if (!fs::is_regular_file(status)) return ReadResult::Unreadable;
    std::ifstream in(file, std::ios::binary);
    if (!in) return ReadResult::Unreadable;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.bad() ? ReadResult::Unreadable : ReadResult::Read;
}

std::optional<std::int32_t> parseValue(std::string_view text) {
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Loads every good line; returns how many lines could not be read.
std::size_t parse(std::string_view text, Values& values) {
    std::size_t skipped = 0;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1); // edited on another system
        if (line.empty() || line.front() == '#') continue;
        std::size_t eq = line.find('=');
        std::string_view key = line.substr(0, eq);
        std::optional<std::int32_t> value;
        if (eq != std::string_view::npos && SettingsStore::validKey(key))
            value = parseValue(line.substr(eq + 1));
        if (!value) {
            ++skipped;
            continue;
        }
        values.insert_or_assign(std::string(key), *value);
    }
    return skipped;
}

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
    case ReadResult::Read:
        break;
    }
    std::size_t skipped = parse(text, values_);
    if (skipped > 0) {
        damaged_ = true;
        if (log_)
            log_->error("settings file " + file_.string() + " is damaged: skipped " +
                        std::to_string(skipped) + (skipped == 1 ? " unreadable line" : " unreadable lines"));
    }
}

std::int32_t SettingsStore::get(std::string_view key, std::int32_t fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool SettingsStore::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SettingsStore::set(std::string_view key, std::int32_t value) {
    if (!validKey(key)) {
        if (log_)
            log_->error("settings key \"" + std::string(key) +
                        "\" refused: use letters, digits and _.- only");
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == value) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    dirty_ = true;
}

bool SettingsStore::flush() {
    if (!dirty_) return true;
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    std::string contents;
    contents.reserve(32 + values_.size() * 24);
    contents.append(kHeader).push_back('\n');
    for (const auto& [key, value] : values_)
        contents.append(key).append("=").append(std::to_string(value)).push_back('\n');

    std::string why;
    if (!writeFile(contents, why)) {
        reportWriteFailure(why);
        return false;
    }
    dirty_ = false;
    damaged_ = false;
    writeFailReported_ = false;
    ++writeCount_;
    return true;
}

bool SettingsStore::keepDamagedCopy(std::string& why) {
    fs::path copy = file_;
    copy += ".damaged";
    std::error_code ec;
    auto status = fs::symlink_status(file_, ec);
    if (ec || !fs::exists(status)) return true; // gone meanwhile: nothing to keep
    if (fs::is_regular_file(status)) {
        fs::copy_file(file_, copy, fs::copy_options::overwrite_existing, ec);
    } else {
        // Something else stands where the file belongs (a folder, say): move it aside whole.
        if (fs::exists(fs::symlink_status(copy, ec))) {
            why = "cannot keep the damaged " + file_.string() + ": " + copy.string() + " already exists";
            return false;
        }
        fs::rename(file_, copy, ec);
    }
    if (ec) {
        why = "cannot keep a copy of the damaged " + file_.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool SettingsStore::writeFile(const std::string& contents, std::string& why) {
    fs::path dir = file_.parent_path();
    std::error_code ec;
    if (!dir.empty()) {
        fs::create_directories(dir, ec);
        if (ec) {
            why = "cannot create folder " + dir.string() + ": " + ec.message();
            return false;
        }
    }
    if (damaged_ && !keepDamagedCopy(why)) return false; // never replace what we could not read unsaved

    fs::path tmp = file_;
    tmp += ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        why = "cannot write " + tmp.string() + ": " + errnoText();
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
    if (ok && std::rename(tmp.c_str(), file_.c_str()) != 0) {
        ok = false;
        why = "cannot replace " + file_.string() + ": " + errnoText();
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
    Values values;
    parse(text, values);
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
