/*
 * Draws the simulated ads over the game, either a banner at the bottom edge or a full-screen ad,
 * and decides when a click closes the latter. Positions are in screen pixels with y growing
 * downwards, and sizes are multiplied by uiScale. draw and takePointer both get the button from
 * closeButton, so what is seen is what can be clicked. takePointer only reports a close and leaves
 * acting on it to the caller; it needs every pointer sample in order, because it compares each
 * with the one before.
 */
#include "host/AdOverlay.h"

#include "platform/GlyphAtlas.h"
#include "platform/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace host {

namespace {

// Rounds up, so 2.1 reads "3 s" and "0 s" appears only once no time is left. Negative times count
// as 0.
std::string wholeSeconds(double s) {
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0, s)))) + " s";
}

// The banner advertises the game's own items, so it wears the menus' wood and gold. The menus'
// palette lives in the scene data, out of this layer's reach: the few shades it needs are here.
constexpr plat::Color kBannerEdge = plat::rgb(0x2e1b0c);
constexpr plat::Color kBannerTrim = plat::rgb(0xe8b84a);
constexpr plat::Color kBannerWood = plat::rgb(0x8b5a2b);
constexpr plat::Color kBannerLip = plat::rgb(0x6f4520);
constexpr plat::Color kBannerWell = plat::rgb(0x4a3019);
constexpr plat::Color kBannerName = plat::rgb(0xffd45a);
constexpr plat::Color kBannerNameShadow = plat::rgb(0x1a0f06, 0.7f);

} // namespace

// Centred across and flush with the bottom. An extent of 320 by 50 at scale 2 on a 1080 by 1920
// screen runs from (220, 1820) to (860, 1920).
plat::ScreenRect AdOverlay::bannerRect(plat::BannerSize bannerSize, plat::Vec2 screen, float uiScale) {
    plat::BannerExtent e = plat::extentOf(bannerSize);
    plat::Vec2 size{static_cast<float>(e.width) * uiScale, static_cast<float>(e.height) * uiScale};
    plat::Vec2 min{(screen.x - size.x) * 0.5f, screen.y - size.y};
    return {min, min + size};
}

// A square in the top right corner. On a screen 1000 wide at scale 1 it spans x 872 to 968 and y
// 32 to 128.
plat::ScreenRect AdOverlay::closeButton(plat::Vec2 screen, float uiScale) {
    float side = 96.0f * uiScale, margin = 32.0f * uiScale;
    return {{screen.x - margin - side, margin}, {screen.x - margin, margin + side}};
}

void AdOverlay::draw(const plat::AdScreenState& ad, plat::Vec2 screen, float uiScale,
                     const plat::GlyphAtlas& atlas, plat::DrawList& out) {
    const plat::Affine identity;
    float s = uiScale;
    // Sizes are given unscaled and multiplied here; the rectangles passed in must already be in
    // pixels.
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

    // A full-screen ad replaces the banner, so the two are not drawn together.
    if (ad.bannerVisible && ad.shown == plat::AdShown::None) drawBanner(ad, screen, s, atlas, out);
    if (ad.shown == plat::AdShown::None) return;

    // The backdrop goes in first because later shapes are painted over it.
    out.addRect({0, 0}, screen, plat::toRgba8(plat::rgb(0x10161f, 0.97f)));
    float w = screen.x, h = screen.y;
    text("Advertisement", {{32 * s, 32 * s}, {w * 0.5f, 80 * s}}, 24, false, plat::rgb(0x9fb0c0),
         plat::TextAlign::Left);
    text(ad.headline, {{w * 0.1f, h * 0.30f}, {w * 0.9f, h * 0.45f}}, 96, true, plat::rgb(0xffffff));
    text(ad.body, {{w * 0.1f, h * 0.47f}, {w * 0.9f, h * 0.60f}}, 48, false, plat::rgb(0xd8e0e8));

    // Stays empty for an ad without a reward once its close button shows. A rewarded ad always has
    // a line, the countdown or the earned message.
    std::string status;
    if (ad.shown == plat::AdShown::Rewarded)
        status = ad.rewardEarned ? "Reward earned: close to collect it"
                                 : "Reward in " + wholeSeconds(ad.secondsLeft);
    else if (!ad.closeButtonVisible)
        status = "You can close this in " + wholeSeconds(ad.secondsLeft);
    text(status, {{w * 0.1f, h * 0.78f}, {w * 0.9f, h * 0.86f}}, 40, false, plat::rgb(0xc9a441));

    if (ad.closeButtonVisible) {
        plat::ScreenRect r = closeButton(screen, s);
        plat::Vec2 c = r.center(), half = r.size() * 0.5f;
        // The button is square, so a radius of half its side makes it a circle.
        tess_.roundedBox(out, c, r.size(), half.x, identity, plat::toRgba8(plat::rgb(0xffffff, 0.9f)));
        // Each stroke of the cross reaches 45% of the radius along both axes: 21.6 for a radius of
        // 48.
        float arm = half.x * 0.45f;
        plat::Vec2 a[] = {c + plat::Vec2{-arm, -arm}, c + plat::Vec2{arm, arm}};
        plat::Vec2 b[] = {c + plat::Vec2{arm, -arm}, c + plat::Vec2{-arm, arm}};
        plat::Rgba8 ink = plat::toRgba8(plat::rgb(0x10161f));
        tess_.polyline(out, a, 8.0f * s, identity, ink);
        tess_.polyline(out, b, 8.0f * s, identity, ink);
    }
}

// A wood strip with a thin gold border: the item's icon in a dark well on the left, its name in
// the middle and the "Ad" mark on the right, which a paid placement must always show.
void AdOverlay::drawBanner(const plat::AdScreenState& ad, plat::Vec2 screen, float uiScale,
                           const plat::GlyphAtlas& atlas, plat::DrawList& out) {
    const plat::Affine identity;
    const float s = uiScale;
    const plat::ScreenRect r = bannerRect(ad.bannerSize, screen, s);
    const plat::Vec2 size = r.size();
    const float midY = r.min.y + size.y * 0.5f;
    auto box = [&](plat::Vec2 min, plat::Vec2 max, float radius, plat::Color c) {
        tess_.roundedBox(out, (min + max) * 0.5f, max - min, radius, identity, plat::toRgba8(c));
    };

    out.addRect(r.min, r.max, plat::toRgba8(kBannerEdge));
    // One step of the inset: the gold line's box lies one step inside the edge, the wood two
    // steps, which is 4 units a side.
    const plat::Vec2 in{2.0f * s, 2.0f * s};
    tess_.roundedBoxOutline(out, r.center(), size - in * 2.0f, 5.0f * s, 1.6f * s, identity,
                            plat::toRgba8(kBannerTrim));
    const plat::Vec2 woodMin = r.min + in * 2.0f, woodMax = r.max - in * 2.0f;
    // A darker lip along the bottom, as the menus' buttons have.
    box(woodMin, woodMax, 3.5f * s, kBannerLip);
    // Stops 4 units above the lip's bottom, which leaves that strip of the darker colour showing.
    box(woodMin, {woodMax.x, woodMax.y - 4 * s}, 3.5f * s, kBannerWood);
    // Faint white over the top 42% lightens the wood there.
    box(woodMin, {woodMax.x, woodMin.y + (woodMax.y - woodMin.y) * 0.42f}, 3.5f * s,
        plat::rgb(0xffffff, 0.09f));
    // For a banner 50 high the well is 38 square. The wood is 42 high, so 2 units remain above and
    // below, and the gold rim takes 1 of them.
    const float well = size.y - 12.0f * s;
    const plat::Vec2 wellMin{woodMin.x + 3 * s, midY - well * 0.5f};
    box(wellMin - plat::Vec2{1, 1} * s, wellMin + plat::Vec2{well, well} + plat::Vec2{1, 1} * s, 7 * s,
        kBannerTrim);
    box(wellMin, wellMin + plat::Vec2{well, well}, 6 * s, kBannerWell);
    // The lookup is optional and goes by the headline. Without a lookup or a picture the well
    // stays empty.
    const plat::PictureRef icon = icons_ ? icons_(ad.bannerHeadline) : nullptr;
    if (icon) {
        const float side = well * 0.86f;
        // Scales one picture unit to 86% of the well and puts the picture's origin at the well's
        // centre. The negative y turns it over, as screen y grows downwards.
        plat::Affine toScreen{{side, 0}, {0, -side}, wellMin + plat::Vec2{well, well} * 0.5f};
        for (const plat::Shape& shape : icon->shapes)
            tess_.shape(out, shape, toScreen);
    }

    const plat::Vec2 mark{30 * s, 20 * s};
    const plat::Vec2 markMin{woodMax.x - 5 * s - mark.x, midY - mark.y * 0.5f};
    box(markMin, markMin + mark, mark.y * 0.5f, kBannerTrim);
    plat::TextStyle style;
    style.shrinkToFit = true;
    style.bold = true;
    style.size = 15 * s;
    style.color = kBannerEdge;
    plat::drawText(out, atlas, "Ad", {markMin, markMin + mark}, style);

    // The name gets what is left between the well and the mark, 8 units clear of each, so both
    // must be placed first. A long name shrinks to fit.
    const plat::ScreenRect name{{wellMin.x + well + 8 * s, r.min.y + 5 * s},
                                {markMin.x - 8 * s, r.max.y - 5 * s}};
    style.size = 25 * s;
    // The shadow's offset is 5% of the text size in whole pixels, at least 1: at scale 3 the size
    // is 75, and 3.75 rounds to 4.
    const float d = std::max(1.0f, std::round(style.size * 0.05f));
    style.color = kBannerNameShadow;
    plat::drawText(out, atlas, ad.bannerHeadline, {name.min + plat::Vec2{d, d}, name.max + plat::Vec2{d, d}},
                   style);
    style.color = kBannerName;
    plat::drawText(out, atlas, ad.bannerHeadline, name, style);
}

bool AdOverlay::takePointer(const plat::AdScreenState& ad, plat::Vec2 screen, float uiScale,
                            plat::PointerSample p) {
    // Both edges come from the previous sample, so they must be worked out before wasDown_ is
    // overwritten.
    bool pressed = p.down && !wasDown_, released = !p.down && wasDown_;
    // Updated even when no ad is shown, so a pointer already held when the ad appears is not taken
    // for a new press.
    wasDown_ = p.down;
    if (ad.shown == plat::AdShown::None || !ad.closeButtonVisible) {
        // Forgets a press while there is no button, so releasing it later cannot close an ad.
        pressOnClose_ = false;
        return false;
    }
    plat::ScreenRect r = closeButton(screen, uiScale);
    // A press elsewhere clears the mark, so sliding onto the button and letting go does not close
    // the ad.
    if (pressed) pressOnClose_ = r.contains(p.screen);
    if (released) {
        // Both ends of the click must be on the button; sliding off before letting go cancels it.
        bool close = pressOnClose_ && r.contains(p.screen);
        pressOnClose_ = false;
        return close;
    }
    return false;
}

} // namespace host
