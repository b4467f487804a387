/*
 * Carries a window's size, position and full-screen state between runs through a small settings
 * store. remembered() reads them and checks them before the window is placed, track() keeps the
 * latest plain placement in memory, restore() puts it back, and save() writes it out. Without a
 * store, nothing is read or written.
 */
#include "desktop/WindowMemory.h"

namespace desktop {

namespace {

constexpr int kSmallest = 320;
constexpr int kLargest = 16384;
// Of the window's top edge, what must lie on a display for a remembered place to be kept.
constexpr int kGrip = 48;

// Tests the strip along the window's top edge against each display separately; one must show at
// least 48 of its width and 24 of its height. On a display spanning 0 to 1920, x = 1872 just
// passes and 1900 fails.
bool onSomeDisplay(SDL_Point p, int width) {
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        SDL_Rect grip{p.x, p.y, width, kGrip};
        SDL_Rect seen;
        if (SDL_IntersectRect(&grip, &bounds, &seen) && seen.w >= kGrip && seen.h >= kGrip / 2) return true;
    }
    return false;
}

} // namespace

WindowMemory::WindowMemory(const std::filesystem::path& dataDir, plat::Log* log) {
    if (!dataDir.empty()) store_.emplace(dataDir / kFileName, log);
}

WindowMemory::Place WindowMemory::remembered(int fallbackWidth, int fallbackHeight) {
    Place p{fallbackWidth, fallbackHeight, std::nullopt, false};
    if (!store_) return p;
    const int w = store_->get("Window.Width", 0), h = store_->get("Window.Height", 0);
    // A missing entry reads as 0 and fails here; one bad side discards both.
    if (w >= kSmallest && h >= kSmallest && w <= kLargest && h <= kLargest) {
        p.width = w;
        p.height = h;
    }
    if (store_->has("Window.X") && store_->has("Window.Y")) {
        SDL_Point at{store_->get("Window.X", 0), store_->get("Window.Y", 0)};
        // Uses the width settled above, so the size must be read first.
        if (onSomeDisplay(at, p.width)) p.position = at;
    }
    p.fullscreen = store_->get("Window.Fullscreen", 0) != 0;
    // Gives restore() a target even if the run starts in full screen. Whatever is put in last_ has
    // a position, which restore() and save() rely on.
    if (p.position) last_ = Place{p.width, p.height, p.position, false};
    return p;
}

void WindowMemory::restore(SDL_Window* window) const {
    if (!last_) return;
    SDL_SetWindowSize(window, last_->width, last_->height);
    SDL_SetWindowPosition(window, last_->position->x, last_->position->y);
}

void WindowMemory::track(SDL_Window* window) {
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (flags &
        (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
        return;
    Place p;
    SDL_GetWindowSize(window, &p.width, &p.height);
    SDL_Point at;
    SDL_GetWindowPosition(window, &at.x, &at.y);
    p.position = at;
    last_ = p;
}

void WindowMemory::save(SDL_Window* window) {
    if (!store_) return;
    track(window);
    if (last_) {
        store_->set("Window.Width", last_->width);
        store_->set("Window.Height", last_->height);
        store_->set("Window.X", last_->position->x);
        store_->set("Window.Y", last_->position->y);
    }
    // This mask includes the plain full-screen bit, so either kind counts.
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    store_->set("Window.Fullscreen", full ? 1 : 0);
    store_->flush();
}

} // namespace desktop
