/*
 * Turns recorded runs into text and back, and feeds them to a world. The text is a magic line,
 * then seed, screen, ads and store lines, then the frames, each after the keys pressed for it.
 * readReplay() checks it line by line; begin() sets a world up from the result and play() runs one
 * frame, so begin() comes first. ReplayWriter makes the same text with the same helpers while a
 * run goes on: open(), add() for each frame, then finish(), which gives the file its real name.
 */
#include "replay/Replay.h"

#include "platform/Input.h"
#include "platform/SettingsStore.h"
#include "platform/World.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>
#include <unistd.h>

namespace replay {

namespace {

constexpr int kMaxScreen = 32768;
constexpr float kMaxDt = 1.0f;
constexpr float kMaxCoordinate = 1.0e6f;
// Frames gather in the buffer until their count is a multiple of this, which spares a system call
// per frame; a program killed in between loses those not yet written.
constexpr std::size_t kFramesPerWrite = 30;

// Splits at runs of spaces and tabs, so no word is empty. The words are views into `line`, whose
// text must outlive them.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// True only when the whole text is the number: "12x" gives false, though `value` may already hold
// 12. Numbers too large for T fail as well.
template <class T> bool parse(std::string_view text, T& value) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// from_chars also accepts "inf" and "nan" for a float; neither passes here.
bool parseFloat(std::string_view text, float& value, float lo, float hi) {
    return parse(text, value) && std::isfinite(value) && value >= lo && value <= hi;
}

bool validStoreKey(std::string_view key) {
    return plat::SettingsStore::validKey(key);
}

bool validAds(std::string_view mode) {
    return mode == "ready" || mode == "empty" || mode == "failing";
}

// to_chars without a precision gives the shortest text that reads back as the same float, so a
// replay repeats the exact times and positions, whatever the locale.
void appendFloat(std::string& out, float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, ec == std::errc() ? end : buf);
}

// Keys go before their frame because the reader gives waiting keys to the next "f" line. A press
// at 10, 20 with a dt of 0.5 becomes "f 0.5 1 10 20".
void appendFrame(std::string& out, const Frame& f) {
    for (game::ScreenAction a : f.actions)
        out.append("k ").append(game::screenActionName(a)).push_back('\n');
    out.append("f ");
    appendFloat(out, f.dt);
    out.append(f.down ? " 1 " : " 0 ");
    appendFloat(out, f.x);
    out.push_back(' ');
    appendFloat(out, f.y);
    out.push_back('\n');
}

void appendScreen(std::string& out, int w, int h) {
    out.append("screen ").append(std::to_string(w)).append(" ").append(std::to_string(h)).push_back('\n');
}

// Store lines belong here, ahead of the frames: the reader refuses them once a frame or key has
// been seen.
std::string header(const Replay& r) {
    std::string out;
    out.append(kMagic).append(" ").append(std::to_string(kVersion)).push_back('\n');
    out.append("seed ").append(std::to_string(r.seed)).push_back('\n');
    appendScreen(out, r.screenWidth, r.screenHeight);
    out.append("ads ").append(r.ads).push_back('\n');
    for (const StoreValue& v : r.store)
        out.append("store ").append(v.key).append(" ").append(std::to_string(v.value)).push_back('\n');
    return out;
}

// Returns false so that a caller can report and leave in one statement.
bool fail(std::string* error, std::size_t line, const std::string& what) {
    if (error) *error = "line " + std::to_string(line) + ": " + what;
    return false;
}

std::string quoted(std::string_view s) {
    constexpr std::size_t kShown = 40;
    std::string out = "\"";
    out.append(s.substr(0, kShown));
    if (s.size() > kShown) out.append("...");
    out.push_back('"');
    return out;
}

} // namespace

// Builds the result in a local and moves it to `out` at the very end, so a refused file leaves
// `out` as it was.
bool readReplay(std::istream& in, Replay& out, std::string* error) {
    Replay r;
    bool haveSeed = false;
    bool haveScreen = false;
    bool inFrames = false;
    int width = 0, height = 0;
    std::vector<game::ScreenAction> keys; // for the next frame
    std::size_t keysLine = 0;
    std::string raw;
    std::size_t n = 0;
    while (std::getline(in, raw)) {
        ++n;
        // getline meets the end of the file here only if the last line lacks its newline. Such a
        // line may be half a number that still parses, "2" left of "25", so it is refused.
        if (in.eof()) return fail(error, n, "cut short (the last line has no end)");
        std::string_view line = raw;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string_view> w = words(line);
        if (n == 1) {
            int version = 0;
            if (w.size() != 2 || w[0] != kMagic || !parse(w[1], version))
                return fail(error, n,
                            "not a longshot replay (the first line should be \"" + std::string(kMagic) + " " +
                                std::to_string(kVersion) + "\")");
            if (version != kVersion)
                return fail(error, n,
                            "replay version " + std::to_string(version) +
                                " is not supported (this build reads " + std::to_string(kVersion) + ")");
            continue;
        }
        if (w.empty()) return fail(error, n, "empty line");
        std::string_view kind = w[0];
        if (kind == "f") {
            if (!haveSeed || !haveScreen) return fail(error, n, "a frame before the seed and screen lines");
            inFrames = true;
            if (w.size() != 5) return fail(error, n, "a frame needs dt, down, x and y");
            Frame f;
            if (!parseFloat(w[1], f.dt, 0.0f, kMaxDt))
                return fail(error, n, "bad frame time " + quoted(w[1]));
            if (w[2] != "0" && w[2] != "1") return fail(error, n, "down must be 0 or 1, not " + quoted(w[2]));
            f.down = w[2] == "1";
            if (!parseFloat(w[3], f.x, -kMaxCoordinate, kMaxCoordinate))
                return fail(error, n, "bad pointer x " + quoted(w[3]));
            if (!parseFloat(w[4], f.y, -kMaxCoordinate, kMaxCoordinate))
                return fail(error, n, "bad pointer y " + quoted(w[4]));
            // Each frame carries the size in force when it was read; a later screen line affects
            // only the frames after it.
            f.screenWidth = width;
            f.screenHeight = height;
            f.actions = std::move(keys);
            // A moved-from vector has no promised contents, so it is emptied before collecting the
            // next frame's keys.
            keys.clear();
            r.frames.push_back(std::move(f));
        } else if (kind == "k") {
            if (!haveSeed || !haveScreen) return fail(error, n, "a key before the seed and screen lines");
            inFrames = true;
            std::optional<game::ScreenAction> a =
                w.size() == 2 ? game::screenActionNamed(w[1]) : std::nullopt;
            if (!a) return fail(error, n, "a key is back, main or sound");
            // The first waiting key's line, for the error when the file ends before a frame takes
            // it.
            if (keys.empty()) keysLine = n;
            keys.push_back(*a);
        } else if (kind == "screen") {
            // Tested before the `inFrames` branch, since the size may also change between frames.
            if (w.size() != 3 || !parse(w[1], width) || !parse(w[2], height) || width < 1 || height < 1 ||
                width > kMaxScreen || height > kMaxScreen)
                return fail(error, n,
                            "screen needs a width and a height in pixels, 1 to " +
                                std::to_string(kMaxScreen));
            // The first screen line is the starting size; later ones reach the frames alone.
            if (!haveScreen) {
                r.screenWidth = width;
                r.screenHeight = height;
            }
            haveScreen = true;
        } else if (inFrames) {
            return fail(error, n, "unexpected " + quoted(kind) + " among the frames");
        } else if (kind == "seed") {
            if (haveSeed) return fail(error, n, "a second seed line");
            if (w.size() != 2 || !parse(w[1], r.seed))
                return fail(error, n, "the seed must be a whole number from 0 to 2^64-1");
            haveSeed = true;
        } else if (kind == "ads") {
            if (w.size() != 2 || !validAds(w[1]))
                return fail(error, n, "ads must be ready, empty or failing");
            // Unlike the seed, the mode may be given again, and the last one stands.
            r.ads = std::string(w[1]);
        } else if (kind == "store") {
            StoreValue v;
            if (w.size() != 3 || !validStoreKey(w[1]) || !parse(w[2], v.value))
                return fail(error, n, "store needs a key (letters, digits, _.-) and a 32-bit whole number");
            v.key = std::string(w[1]);
            r.store.push_back(std::move(v));
        } else {
            return fail(error, n, "unknown line " + quoted(kind));
        }
    }
    if (in.bad()) return fail(error, n + 1, "read error");
    if (n == 0) return fail(error, 1, "the file is empty");
    if (!haveSeed) return fail(error, n, "no seed line");
    if (!haveScreen) return fail(error, n, "no screen line");
    if (!keys.empty()) return fail(error, keysLine, "keys with no frame after them");
    out = std::move(r);
    return true;
}

bool readReplayFile(const std::filesystem::path& file, Replay& out, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    std::string why;
    if (!readReplay(in, out, &why)) {
        if (error) *error = file.string() + ": " + why;
        return false;
    }
    return true;
}

// A screen line is written only where the size changes. After a header of 800 by 600, two frames
// of that size add none; a third of 1024 by 768 gets "screen 1024 768" before it.
void writeReplay(std::ostream& out, const Replay& replay) {
    std::string text = header(replay);
    int w = replay.screenWidth, h = replay.screenHeight;
    for (const Frame& f : replay.frames) {
        if (f.screenWidth != w || f.screenHeight != h) {
            w = f.screenWidth;
            h = f.screenHeight;
            appendScreen(text, w, h);
        }
        appendFrame(text, f);
    }
    out << text;
}

// To be called once before the first play(). The ads mode is not applied here.
void begin(plat::World& world, plat::SettingsStore& store, const Replay& replay) {
    world.reseed(replay.seed);
    world.setScreenSize({static_cast<float>(replay.screenWidth), static_cast<float>(replay.screenHeight)});
    for (const StoreValue& v : replay.store)
        store.set(v.key, v.value);
}

void play(plat::World& world, const Frame& frame) {
    // A size of zero means the frame names none, and the world keeps the one it has.
    if (frame.screenWidth > 0 && frame.screenHeight > 0)
        world.setScreenSize({static_cast<float>(frame.screenWidth), static_cast<float>(frame.screenHeight)});
    // Pointer and keys go in before world.frame(), so that this frame already acts on them.
    world.setPointer(plat::PointerSample{frame.down, {frame.x, frame.y}});
    for (game::ScreenAction a : frame.actions)
        game::perform(world, a);
    world.frame(frame.dt);
}

// A recording still open is completed and renamed too, but a failure goes unreported; call
// finish() to learn of one.
ReplayWriter::~ReplayWriter() {
    finish(nullptr);
}

bool ReplayWriter::open(const std::filesystem::path& file, const Replay& start, std::string* error) {
    // A recording already open is finished under its own name first.
    finish(nullptr);
    file_ = file;
    part_ = file;
    // Beside the final file, so that the rename in finish() stays within one directory.
    part_ += ".part";
    failure_.clear();
    frames_ = 0;
    fd_ = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        if (error) *error = "cannot write " + part_.string() + ": " + std::strerror(errno);
        return false;
    }
    buffer_ = header(start);
    lastWidth_ = start.screenWidth;
    lastHeight_ = start.screenHeight;
    // The header goes out at once, so that a file that cannot be written shows up now and not
    // after the run.
    writeOut();
    if (!failure_.empty()) {
        if (error) *error = failure_;
        ::close(fd_);
        // With no descriptor, later calls to add() and finish() do nothing.
        fd_ = -1;
        ::unlink(part_.c_str());
        return false;
    }
    return true;
}

void ReplayWriter::add(const Frame& frame) {
    if (fd_ < 0) return;
    if (frame.screenWidth != lastWidth_ || frame.screenHeight != lastHeight_) {
        lastWidth_ = frame.screenWidth;
        lastHeight_ = frame.screenHeight;
        appendScreen(buffer_, lastWidth_, lastHeight_);
    }
    appendFrame(buffer_, frame);
    // Counted after adding, so writes come at frames 30, 60, 90 and so on.
    if (++frames_ % kFramesPerWrite == 0) writeOut();
}

// The buffer always ends at the end of a line, so the file on disk does too.
void ReplayWriter::writeOut() {
    std::size_t done = 0;
    // write() may take less than it is given: if 600 of 1000 bytes go, the next round starts at
    // byte 600. After a failure nothing more is written, so the file gets no gap in its middle.
    while (failure_.empty() && done < buffer_.size()) {
        ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so EIO stands in for it.
            failure_ = "cannot write " + part_.string() + ": " + std::strerror(n < 0 ? errno : EIO);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // Cleared after a failure as well, or the buffer would grow for the rest of the run.
    buffer_.clear();
}

// The order matters: the data is written, synced and closed before the rename, so the final name
// appears only on a recording that got through all of these. The first failure is the one kept,
// and the ".part" file then stays. With nothing open the result is true.
bool ReplayWriter::finish(std::string* error) {
    if (fd_ < 0) return true;
    writeOut();
    if (failure_.empty() && ::fsync(fd_) != 0)
        failure_ = "cannot write " + part_.string() + ": " + std::strerror(errno);
    // close() stands first in the condition so that it runs even after an earlier failure.
    if (::close(fd_) != 0 && failure_.empty())
        failure_ = "cannot write " + part_.string() + ": " + std::strerror(errno);
    fd_ = -1;
    // rename() replaces an older file of that name in one step.
    if (failure_.empty() && ::rename(part_.c_str(), file_.c_str()) != 0)
        failure_ = "cannot move " + part_.string() + " to " + file_.string() + ": " + std::strerror(errno);
    if (!failure_.empty()) {
        if (error) *error = failure_;
        return false;
    }
    return true;
}

} // namespace replay
