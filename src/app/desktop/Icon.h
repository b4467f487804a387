#pragma once

#include <cstdint>
#include <vector>

namespace desktop {

// The program's emblem, a drawn bow with its arrow on a round badge, as size x size RGBA pixels
// (rows top to bottom, straight alpha). Drawn from shapes, so any size comes out sharp.
std::vector<std::uint8_t> drawIcon(int size);

} // namespace desktop
