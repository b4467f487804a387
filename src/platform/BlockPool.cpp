#include "platform/BlockPool.h"

#include <new>

namespace plat {

namespace {

// Blocks are kept in classes of 64 bytes up to 4 KiB; a free block holds the link to the next.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;
struct FreeBlock {
    FreeBlock* next;
};
// Plain pointers only: nothing to destroy at exit, so a block given back by a static's destructor
// still finds its list. Blocks on the lists stay reachable and are never freed; they are as many as
// were ever in use at once.
thread_local FreeBlock* freeBlocks[2][kClasses] = {};

#if defined(__SANITIZE_ADDRESS__)
#define LONGSHOT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) // clang says it this way
#define LONGSHOT_ADDRESS_SANITIZER 1
#endif
#endif

std::size_t classOf(std::size_t size) {
#if defined(LONGSHOT_ADDRESS_SANITIZER)
    (void)size;
    return kClasses;
#else
    return (size + kGrain - 1) / kGrain;
#endif
}

} // namespace

void* takeBlock(std::size_t size, Blocks kind) {
    const std::size_t c = classOf(size);
    if (c >= kClasses) return ::operator new(size);
    FreeBlock*& list = freeBlocks[static_cast<int>(kind)][c];
    if (FreeBlock* f = list) {
        list = f->next;
        return f;
    }
    const std::size_t bytes = c * kGrain;
    return ::operator new(bytes);
}

void giveBackBlock(void* block, std::size_t size, Blocks kind) noexcept {
    const std::size_t c = classOf(size);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    FreeBlock*& list = freeBlocks[static_cast<int>(kind)][c];
    auto* f = static_cast<FreeBlock*>(block);
    f->next = list;
    list = f;
}

} // namespace plat
