#include "host/PlayerScreen.h"

#include "scenes/Pictures.h"

#include "platform/Audio.h"
#include "platform/Time.h"
#include "platform/Ui.h"

#include <algorithm>
#include <utility>

namespace host {

namespace {

// The first frame after the game comes back: a frame's worth, not the whole time away.
constexpr float kResumeDt = 1.0f / 60.0f;

// Draws the game's screen of `game` pixels centred in the drawable, as large as it fits.
void letterbox(plat::DrawList& list, plat::Vec2 game, plat::Vec2 drawable) {
    float scale = std::min(drawable.x / game.x, drawable.y / game.y);
    plat::Vec2 offset = (drawable - game * scale) * 0.5f;
    list.ownEverything(); // the kept triangles it refers to are the drawer's, as drawn
    for (plat::Vertex& v : list.vertices) {
        v.x = v.x * scale + offset.x;
        v.y = v.y * scale + offset.y;
    }
}

} // namespace

PlayerScreen::PlayerScreen(GameHost& host, plat::GlyphAtlas atlas) : host_(host), atlas_(std::move(atlas)) {
    overlay_.setBannerIcons(game::pictures::shopItemIcon);
}

bool PlayerScreen::running(bool putAway) {
    if (putAway != putAway_) {
        putAway_ = putAway;
        host_.audio().suspend(putAway);
        if (putAway) {
            fingers_.cancel();
            host_.store().flushNow(); // a system may end a program it has put away without a word
        } else {
            resumed_ = true;
        }
    }
    return !putAway;
}

float PlayerScreen::frameTime(double elapsedSeconds) {
    float dt = resumed_
                   ? kResumeDt
                   : static_cast<float>(std::clamp(elapsedSeconds, 0.0, double{plat::FrameTime::kMaxRealDt}));
    resumed_ = false;
    holdLeft_ = std::max(0.0f, holdLeft_ - static_cast<float>(elapsedSeconds));
    return dt;
}

std::optional<plat::PointerSample> PlayerScreen::pointerForFrame(float dt, plat::Vec2 screen,
                                                                 const AdHand& onAd) {
    plat::PointerSample live = fingers_.next();
    // As the frame begins, before the advertisement's countdown moves on.
    const plat::AdScreenState ad = host_.ads().screen();
    const float uiScale = host_.world().ui().scale(screen);
    if (host_.suspendedByAdvertisement(dt)) {
        if (onAd) live = onAd(ad, uiScale, live);
        if (overlay_.takePointer(ad, screen, uiScale, live)) host_.ads().userClose();
        return std::nullopt;
    }
    overlay_.takePointer(ad, screen, uiScale, live);
    return live;
}

const plat::DrawList& PlayerScreen::draw(plat::Vec2 screen) {
    plat::World& world = host_.world();
    // The frame that asked is drawn; the hold starts after it, so what stays is the hit itself.
    const bool hold =
        holdLeft_ > 0 && screen == drawnFor_ && !list_.empty() && !host_.ads().fullScreenShowing();
    holdLeft_ = std::max(hold ? holdLeft_ : 0.0f, world.takePictureHold());
    if (hold) return list_;
    drawnFor_ = screen;
    const plat::Vec2 game = world.screenSize();
    drawer_.build(world, game, atlas_, list_);
    if (game != screen) letterbox(list_, game, screen);
    overlay_.draw(host_.ads().screen(), screen, world.ui().scale(screen), atlas_, list_);
    return list_;
}

} // namespace host
