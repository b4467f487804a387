// Covers AdOverlay (the advertisement overlay).
#include "host/AdOverlay.h"
#include "scenes/Game.h"
#include "scenes/Pictures.h"

#include "platform/DrawList.h"
#include "platform/GlyphAtlas.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using plat::Vec2;

// Built on the first call and then shared, so the overlays being compared draw their text from the
// same glyphs.
const plat::GlyphAtlas& atlas() {
    static const plat::GlyphAtlas a;
    return a;
}

// Sets only the banner's fields; the rest of the state keeps its defaults.
plat::AdScreenState bannerOf(std::string headline) {
    plat::AdScreenState ad;
    ad.bannerVisible = true;
    ad.bannerHeadline = std::move(headline);
    return ad;
}

// The headline doubles as the lookup key for the icon, so rewording one without the other fails
// here.
TEST(AdBanner, EveryHouseAdvertisementHasItsItemsIcon) {
    for (const plat::HouseAd& ad : game::houseAds())
        EXPECT_TRUE(game::pictures::shopItemIcon(ad.headline)) << ad.headline;
    // An unknown headline must give no icon, or the loop above would prove nothing.
    EXPECT_FALSE(game::pictures::shopItemIcon("Advertisement"));
}

// The banner sits over the game at the size the network gives it: nothing it draws, icon and
// text included, may spill past that rectangle onto the game.
TEST(AdBanner, DrawsOnlyInsideItsPlaceOnEveryScreenShape) {
    const Vec2 screens[] = {{1280, 720}, {2340, 1080}, {1024, 768}};
    for (Vec2 screen : screens) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        // The smaller ratio wins, so the reference layout fits both ways; at a scale of 1.5 the
        // banner measures 480 by 75.
        const float scale = std::min(screen.x / plat::UiSystem::kReferenceSize.x,
                                     screen.y / plat::UiSystem::kReferenceSize.y);
        const plat::ScreenRect r = host::AdOverlay::bannerRect(plat::BannerSize::Standard, screen, scale);
        EXPECT_NEAR(r.size().x, 320 * scale, 0.01f);
        EXPECT_NEAR(r.size().y, 50 * scale, 0.01f);
        EXPECT_NEAR(r.center().x, screen.x * 0.5f, 0.01f);
        EXPECT_NEAR(r.max.y, screen.y, 0.01f);

        for (const char* headline : {"Shield", "Three-Arrow Shot", "A headline far too long for a banner"}) {
            // New overlays for each headline, alike except for the icon source, so extra triangles
            // can only come from the icon.
            host::AdOverlay plain, withIcons;
            withIcons.setBannerIcons(game::pictures::shopItemIcon);
            plat::DrawList bare, full;
            plain.draw(bannerOf(headline), screen, scale, atlas(), bare);
            withIcons.draw(bannerOf(headline), screen, scale, atlas(), full);
            if (game::pictures::shopItemIcon(headline)) {
                EXPECT_GT(full.triangleCount(), bare.triangleCount()) << headline << ": no icon drawn";
            }
            // One pixel of slack per side, whatever the scale: a banner 320 wide may span 322.
            constexpr float kFeather = 1.0f;
            // Checking corners is enough, since a triangle never reaches beyond its own vertices.
            for (const plat::Vertex& v : full.vertices) {
                EXPECT_GE(v.x, r.min.x - kFeather) << headline;
                EXPECT_LE(v.x, r.max.x + kFeather) << headline;
                EXPECT_GE(v.y, r.min.y - kFeather) << headline;
                EXPECT_LE(v.y, r.max.y + kFeather) << headline;
            }
        }
    }
}

} // namespace
