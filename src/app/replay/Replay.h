#pragma once

// A recorded run: everything a world needs to play it again the same way. A small text file:
//
//   longshot-replay 1
//   seed 42
//   screen 1280 720
//   ads ready
//   store Coin 12
//   f 0.016666668 0 640 360
//   f 0.016666668 1 640 362
//   k back
//   f 0.016666668 0 640 362
//   screen 1920 1080
//   f ...
//
// The header (seed and screen required; ads and store lines optional) comes before the first frame.
// Each "f" line is one World::frame: the real dt it was given, whether the pointer was down and where
// (screen pixels). A "screen" line among the frames is a resize: it holds from the next frame on.
// A "k" line is a key's screen action (back, main or sound), done just before the next frame.
// Floats are written in their shortest exact form, so a replay feeds the very same values.

#include "scenes/ScreenActions.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace plat {
class SettingsStore;
class World;
} // namespace plat

namespace replay {

inline constexpr const char* kMagic = "longshot-replay";
inline constexpr int kVersion = 1;

struct Frame {
    float dt = 0.0f;
    bool down = false;
    float x = 0.0f;
    float y = 0.0f;
    int screenWidth = 0; // the screen the frame was laid out for
    int screenHeight = 0;
    std::vector<game::ScreenAction> actions; // keys pressed since the frame before, in order

    bool operator==(const Frame&) const = default;
};

struct StoreValue {
    std::string key;
    std::int32_t value = 0;

    bool operator==(const StoreValue&) const = default;
};

struct Replay {
    std::uint64_t seed = 1;
    int screenWidth = 1280; // at the first frame
    int screenHeight = 720;
    std::string ads = "ready";     // the advertising fill: ready, empty or failing
    std::vector<StoreValue> store; // the settings store as the run began
    std::vector<Frame> frames;

    bool operator==(const Replay&) const = default;
};

// False with a message naming the line when the text is not a whole, well-formed replay.
bool readReplay(std::istream& in, Replay& out, std::string* error);
bool readReplayFile(const std::filesystem::path& file, Replay& out, std::string* error);

void writeReplay(std::ostream& out, const Replay& replay);

// Sets a world and its store up as the recorded run began. Call before the start scene opens.
void begin(plat::World& world, plat::SettingsStore& store, const Replay& replay);
// Gives the world one recorded frame: its screen size, its pointer, its keys' actions, then the
// frame itself.
void play(plat::World& world, const Frame& frame);

// Writes a recording as it happens. Lines go to FILE.part in whole lines, a few times a second, so
// a crash leaves every frame up to the last write; finish() moves it over FILE.
class ReplayWriter {
  public:
    ReplayWriter() = default;
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;
    ~ReplayWriter(); // finishes, quietly

    // The header from `start` (its frames are ignored).
    bool open(const std::filesystem::path& file, const Replay& start, std::string* error);
    void add(const Frame& frame);
    // Writes the rest and puts the file in place; false with a reason if any write failed.
    bool finish(std::string* error);

    bool isOpen() const { return fd_ >= 0; }
    std::size_t framesWritten() const { return frames_; }

  private:
    void writeOut();

    std::filesystem::path file_;
    std::filesystem::path part_;
    int fd_ = -1;
    std::string buffer_;
    std::string failure_;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
    std::size_t frames_ = 0;
};

} // namespace replay
