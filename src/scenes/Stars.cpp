/*
 * Turns the health left at a win into one to three stars, keeps each level's best in the settings
 * store and lights the star images to match. WinStars writes the store on its first frame;
 * MapStars reads the same keys back and relights its rows when the store's change count moves.
 */
#include "scenes/Stars.h"

#include "Script/Core/Manage.h"
#include "Script/Core/Map.h"

#include "platform/Object.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <algorithm>

namespace game {

int starsFor(float life) {
    if (life >= 70.0f) return 3;
    if (life >= 35.0f) return 2;
    return 1;
}

std::string starKey(std::int32_t level) {
    return "Stars" + std::to_string(level);
}

void lightStars(const std::array<plat::ObjectHandle, 3>& stars, int earned) {
    for (int i = 0; i < 3; ++i)
        if (plat::Object* o = stars[static_cast<std::size_t>(i)].get())
            if (auto* image = o->find<plat::Image>())
                image->color = i < earned ? plat::rgb(0xffffff) : plat::rgb(0x2a2a2a, 0.55f);
}

void WinStars::OnFirstFrame() {
    const Manage* m = Manage::live();
    if (!m) return;
    const int earned = starsFor(m->Life);
    lightStars(Stars, earned);
    plat::SettingsStore& store = world().store();
    const std::string key = starKey(m->Level);
    // An unwon level reads as 0, so a first win is stored; after that only a better result is, and
    // 2 stars leave a kept 3 alone.
    if (earned > store.get(key, 0)) store.set(key, earned);
}

void MapStars::OnFrame() {
    const plat::SettingsStore& store = world().store();
    if (litAt_ != store.changes()) {
        litAt_ = store.changes();
        for (std::size_t i = 0; i < Rows.size(); ++i) {
            // Rows count from 0 but levels from 1: row 0 reads "Stars1". The clamp keeps a stray
            // stored value within three images.
            const int best = std::clamp(store.get(starKey(static_cast<std::int32_t>(i + 1)), 0), 0, 3);
            if (plat::Object* row = Rows[i][0].get(); row && row->parent()) row->parent()->setShown(best > 0);
            if (best > 0) lightStars(Rows[i], best);
        }
    }
    const Map* map = object().find<Map>();
    if (plat::Label* l = PageNumber.get(); l && map)
        l->text = std::to_string(std::clamp(map->page(), 0, 3) + 1) + "/4";
}

} // namespace game
