/*
 * Draws the current ad over the frame and reports when the player closes a full-screen one. Both
 * drawing and pointer handling take the close button's rectangle from closeButton, so the two
 * agree as long as they are given the same screen and scale. Pointer handling compares each sample
 * with the one before, so it has to keep receiving samples while no ad is up. It changes no ad
 * state itself: the caller acts on the result.
 */
#include "sdl/AdOverlay.h"

#include "platform/GlyphAtlas.h"
#include "platform/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace frontend {

namespace {

// Rounds up, so 4.2 reads "5 s" and "0 s" appears only once no time is left; a negative time also
// reads "0 s".
std::string wholeSeconds(double s) {
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0, s)))) + " s";
}

} // namespace

plat::ScreenRect AdOverlay::closeButton(plat::Vec2 screen, float uiScale) {
    // At scale 1 on a screen 1280 wide, the box spans x 1152 to 1248 and y 32 to 128.
    float side = 96.0f * uiScale, margin = 32.0f * uiScale;
    return {{screen.x - margin - side, margin}, {screen.x - margin, margin + side}};
}

void AdOverlay::draw(const plat::AdScreenState& ad, plat::Vec2 screen, float uiScale,
                     const plat::GlyphAtlas& atlas, plat::DrawList& out) {
    const plat::Affine identity;
    float s = uiScale;
    auto text = [&](const std::string& t, plat::ScreenRect r, float size, bool bold, plat::Color c,
                    plat::TextAlign align = plat::TextAlign::Center) {
        plat::TextStyle style;
        style.align = align;
        style.size = size * s;
        style.bold = bold;
        style.color = c;
        style.shrinkToFit = true;
        plat::drawText(out, atlas, t, r, style);
    };

    // The banner gives way while a full-screen ad is up.
    if (ad.bannerVisible && ad.shown == plat::AdShown::None) {
        plat::BannerExtent e = plat::extentOf(ad.bannerSize);
        plat::Vec2 size{static_cast<float>(e.width) * s, static_cast<float>(e.height) * s};
        plat::Vec2 min{(screen.x - size.x) * 0.5f, screen.y - size.y};
        out.addRect(min, min + size, plat::toRgba8(plat::rgb(0xf4f1e8)));
        out.addRect(min, {min.x + size.x, min.y + 2.0f * s}, plat::toRgba8(plat::rgb(0xc9a441)));
        text("Ad", {min + plat::Vec2{4 * s, 6 * s}, min + plat::Vec2{40 * s, 24 * s}}, 16, true,
             plat::rgb(0x8a6d1c), plat::TextAlign::Left);
        text(ad.bannerHeadline, {min + plat::Vec2{40 * s, 4 * s}, min + size - plat::Vec2{8 * s, 4 * s}}, 24,
             false, plat::rgb(0x202830));
    }
    if (ad.shown == plat::AdShown::None) return;

    out.addRect({0, 0}, screen, plat::toRgba8(plat::rgb(0x10161f, 0.97f)));
    float w = screen.x, h = screen.y;
    text("Advertisement", {{32 * s, 32 * s}, {w * 0.5f, 80 * s}}, 24, false, plat::rgb(0x9fb0c0),
         plat::TextAlign::Left);
    text(ad.headline, {{w * 0.1f, h * 0.30f}, {w * 0.9f, h * 0.45f}}, 96, true, plat::rgb(0xffffff));
    text(ad.body, {{w * 0.1f, h * 0.47f}, {w * 0.9f, h * 0.60f}}, 48, false, plat::rgb(0xd8e0e8));

    std::string status;
    // Rewarded is tested first, so its countdown shows even if the close button is already there.
    // Any other ad that can be closed leaves the status empty.
    if (ad.shown == plat::AdShown::Rewarded)
        status = ad.rewardEarned ? "Reward earned: close to collect it"
                                 : "Reward in " + wholeSeconds(ad.secondsLeft);
    else if (!ad.closeButtonVisible)
        status = "You can close this in " + wholeSeconds(ad.secondsLeft);
    text(status, {{w * 0.1f, h * 0.78f}, {w * 0.9f, h * 0.86f}}, 40, false, plat::rgb(0xc9a441));

    if (ad.closeButtonVisible) {
        plat::ScreenRect r = closeButton(screen, s);
        plat::Vec2 c = r.center(), half = r.size() * 0.5f;
        // A corner radius of half the side turns the box into a disc.
        tess_.roundedBox(out, c, r.size(), half.x, identity, plat::toRgba8(plat::rgb(0xffffff, 0.9f)));
        float arm = half.x * 0.45f;
        plat::Vec2 a[] = {c + plat::Vec2{-arm, -arm}, c + plat::Vec2{arm, arm}};
        plat::Vec2 b[] = {c + plat::Vec2{arm, -arm}, c + plat::Vec2{-arm, arm}};
        plat::Rgba8 ink = plat::toRgba8(plat::rgb(0x10161f));
        tess_.polyline(out, a, 8.0f * s, identity, ink);
        tess_.polyline(out, b, 8.0f * s, identity, ink);
    }
}

bool AdOverlay::takePointer(const plat::AdScreenState& ad, plat::Vec2 screen, float uiScale,
                            plat::PointerSample p) {
    bool pressed = p.down && !wasDown_, released = !p.down && wasDown_;
    // Stored before the early return, so a pointer already held when the button appears is not
    // taken for a new press.
    wasDown_ = p.down;
    if (ad.shown == plat::AdShown::None || !ad.closeButtonVisible) {
        // Drops a half-made press, so it cannot carry over to a later ad's button.
        pressOnClose_ = false;
        return false;
    }
    plat::ScreenRect r = closeButton(screen, uiScale);
    if (pressed) pressOnClose_ = r.contains(p.screen);
    if (released) {
        // Press and release must both land on the button; sliding off and back before release
        // still closes.
        bool close = pressOnClose_ && r.contains(p.screen);
        pressOnClose_ = false;
        return close;
    }
    return false;
}

} // namespace frontend
