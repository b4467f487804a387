#include "scenes/Screens.h"

#include "scenes/ScreensKit.h"

namespace game {

Screens buildScreens(plat::World& w) {
    Screens s;
    // Backdrops first: they are world art, drawn under everything else.
    screens::buildBackdrops(w, s);
    screens::buildPlayOverlays(w, s);
    screens::buildEndScreens(w, s);
    screens::buildMenus(w, s);
    screens::buildMap(w, s);
    return s;
}

} // namespace game
