#pragma once

#include <cstddef>

namespace plat {

// Blocks for what the scene makes and drops again and again (objects, their components, routine
// frames), from per-thread free lists of a few sizes: after the first of each size, making one
// touches the heap no more, and neither does dropping it. Blocks of more than 4 KiB come from the
// heap as usual. Under the address sanitizer every block comes from the heap, so that one used after
// it was dropped is still caught. Routine frames keep lists of their own: the scene's parts come in
// bursts (a wave, a fall), and would otherwise take the frames a routine started later needs.
enum class Blocks { SceneParts, RoutineFrames };
void* takeBlock(std::size_t size, Blocks kind = Blocks::SceneParts);
// `size` and `kind` as given when it was taken.
void giveBackBlock(void* block, std::size_t size, Blocks kind = Blocks::SceneParts) noexcept;

} // namespace plat
