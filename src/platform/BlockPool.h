#pragma once

#include <cstddef>

namespace plat {

// Blocks for what the scene makes and drops again and again (objects, their components, routine
// frames), from per-thread free lists of a few sizes: after the first of each size, making one
// touches the heap no more, and neither does dropping it. Blocks of more than 4 KiB come from the
// heap as usual. Under the address sanitizer every block comes from the heap, so that one used after
// it was dropped is still caught.
void* takeBlock(std::size_t size);
// `size` as given when it was taken.
void giveBackBlock(void* block, std::size_t size) noexcept;

} // namespace plat
