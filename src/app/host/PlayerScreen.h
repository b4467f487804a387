#pragma once

#include "host/AdOverlay.h"
#include "host/GameHost.h"
#include "host/PointerTracker.h"

#include "platform/DrawList.h"
#include "platform/GlyphAtlas.h"
#include "platform/SceneDraw.h"

#include <functional>
#include <optional>

namespace host {

// What a front end with a player before a screen (the window, the page) adds to the host: fingers
// made into the game's pointer, the advertisements drawn over the game and closed by the player's
// own hand, the pause while the game is put away, and the drawing of each frame.
class PlayerScreen {
  public:
    PlayerScreen(GameHost& host, plat::GlyphAtlas atlas);
    PlayerScreen(const PlayerScreen&) = delete;
    PlayerScreen& operator=(const PlayerScreen&) = delete;

    PointerTracker& fingers() { return fingers_; }
    const plat::GlyphAtlas& atlas() const { return atlas_; }
    plat::GlyphAtlas& atlas() { return atlas_; }

    // Told each turn of the loop whether the game is put away (a minimised window, a hidden page):
    // while it is, the sound pauses, a held press is let go and the saves are written out. False
    // while put away.
    bool running(bool putAway);
    // The next frame's time from the real seconds since the last one, at most a long frame; the
    // first frame back is a frame's worth, not the whole time away.
    float frameTime(double elapsedSeconds);

    // Stands in for the player on a full-screen advertisement (the bot in attract mode): given the
    // advertisement, the UI scale and the player's pointer, the pointer to use.
    using AdHand =
        std::function<plat::PointerSample(const plat::AdScreenState&, float uiScale, plat::PointerSample)>;
    // The player's pointer for this frame, `screen` pixels wide and high. While a full-screen
    // advertisement is up the game is suspended and the pointer is the advertisement's (let go on its
    // close button, it closes it): nullopt, and no game frame.
    std::optional<plat::PointerSample> pointerForFrame(float dt, plat::Vec2 screen, const AdHand& onAd = {});

    // The world at its own screen size, fitted into `screen` (centred, as large as it fits) when that
    // differs, and the advertisements over it. While the game asks for its picture to be held (a
    // hit-stop), the last list again, unchanged, so a back end's still picture keeps serving it;
    // a new screen size or a full-screen advertisement ends the hold.
    const plat::DrawList& draw(plat::Vec2 screen);

  private:
    GameHost& host_;
    plat::GlyphAtlas atlas_;
    plat::SceneDrawer drawer_;
    plat::DrawList list_;
    AdOverlay overlay_;
    PointerTracker fingers_;
    bool putAway_ = false;
    bool resumed_ = false;
    float holdLeft_ = 0.0f; // real seconds the picture drawn last is still to be shown
    plat::Vec2 drawnFor_{};
};

} // namespace host
