#pragma once

#include "platform/DrawList.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/SimulatedAdNetwork.h"
#include "platform/Tessellate.h"
#include "platform/Ui.h"

#include <functional>
#include <string_view>
#include <utility>

namespace plat {
class GlyphAtlas;
}

namespace host {

// What the advertising network puts on screen, drawn over the game: the banner along the bottom and
// a full-screen advertisement with its countdown and close button. Screen pixels throughout.
class AdOverlay {
  public:
    // The picture of what a banner advertises, by its headline; null when there is none. The game
    // hands it over, since the front end's own layer knows no game art.
    using BannerIcons = std::function<plat::PictureRef(std::string_view headline)>;
    void setBannerIcons(BannerIcons icons) { icons_ = std::move(icons); }

    void draw(const plat::AdScreenState& ad, plat::Vec2 screen, float uiScale, const plat::GlyphAtlas& atlas,
              plat::DrawList& out);

    // While a full-screen advertisement is up it takes the pointer: true once a press that began on
    // the close button is let go over it.
    bool takePointer(const plat::AdScreenState& ad, plat::Vec2 screen, float uiScale, plat::PointerSample p);

    static plat::ScreenRect closeButton(plat::Vec2 screen, float uiScale);
    // Where the banner sits: its size at the bottom centre of the screen.
    static plat::ScreenRect bannerRect(plat::BannerSize size, plat::Vec2 screen, float uiScale);

  private:
    void drawBanner(const plat::AdScreenState& ad, plat::Vec2 screen, float uiScale,
                    const plat::GlyphAtlas& atlas, plat::DrawList& out);

    plat::Tessellator tess_;
    BannerIcons icons_;
    bool wasDown_ = false;
    bool pressOnClose_ = false;
};

} // namespace host
