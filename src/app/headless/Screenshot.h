#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class World;
struct AdScreenState;
} // namespace plat

namespace sim {

// Draws the current frame at width x height, as the desktop would, into RGBA pixels (4 bytes a
// pixel, rows top to bottom). Uses SDL's software renderer on a plain surface: no window, no video
// driver. The world's screen size is that size while drawing and restored after.
// With `ad`, what the advertising network shows is drawn on top, as the window draws it.
bool renderFrame(plat::World& world, int width, int height, std::vector<std::uint8_t>& rgba,
                 std::string* error, const plat::AdScreenState* ad = nullptr);

// The same, written to a PNG file. False with a reason when it cannot draw or write.
bool writeScreenshot(plat::World& world, const std::string& file, int width, int height, std::string* error,
                     const plat::AdScreenState* ad = nullptr);

} // namespace sim
