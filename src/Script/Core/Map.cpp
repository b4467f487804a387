/*
 * Drives the level map's paging. Number is the page shown: the first frame derives it from the
 * current level, the arrow buttons change it, and OnFrame moves the background towards that page's
 * anchor in Target. The buttons never move the background themselves; they only set Number and
 * show or hide the arrows so that neither end offers a further page.
 */
#include "Script/Core/Map.h"

#include "Script/Core/Manage.h"
#include "Script/Managers/AudioManager.h"

#include "platform/Inspect.h"
#include "platform/Object.h"
#include "platform/Ui.h"

#include <algorithm>

namespace game {

namespace {

constexpr std::int32_t kLastPage = 3;
constexpr float kGlideRate = 3.5f; // share of the remaining distance per second

void show(plat::ObjectHandle h, bool shown) {
    if (plat::Object* o = h.get()) o->setShown(shown);
}

} // namespace

void Map::pageTurnSound() const {
    game::Manage* m = Manage.get();
    if (m && m->Sound <= 0)
        if (AudioManager* audio = AudioManager::live()) audio->PlayArrow();
}

void Map::OnCreated() {
    Manage = game::Manage::Instance;
}

void Map::OnFirstFrame() {
    game::Manage* m = Manage.get();
    if (m) {
        const std::int32_t level = m->Level;
        // Ten levels to a page: level 10 opens page 0 and level 11 page 1. A level outside 1 to 40
        // leaves Number as it was, 0 by default.
        if (level >= 1 && level <= 10)
            Number = 0;
        else if (level >= 11 && level <= 20)
            Number = 1;
        else if (level >= 21 && level <= 30)
            Number = 2;
        else if (level >= 31 && level <= 40) {
            Number = 3;
            show(Right, false);
        }
    }
    if (Number == 0) show(Left, false);
    if (m && m->ResumeGame) { // the preview before play: nothing to press
        show(Right, false);
        show(Left, false);
        show(Exit, false);
    }
}

void Map::OnFrame() {
    // Target may hold fewer anchors than there are pages; the background then stays where it is.
    if (Number < 0 || static_cast<std::size_t>(Number) >= Target.size()) return;
    plat::Object* background = MoveBackground.get();
    plat::Object* anchor = Target[static_cast<std::size_t>(Number)].get();
    if (!background || !anchor) return;
    // A frame of 0.1 s covers 0.35 of the remaining distance. The clamp makes a long frame, from
    // about 0.29 s, land on the anchor instead of overshooting.
    const float f = std::clamp(world().time().dt * kGlideRate, 0.0f, 1.0f);
    if (auto* layout = background->find<plat::UiRect>()) {
        const auto* goal = anchor->find<plat::UiRect>();
        if (!goal) return;
        layout->offset = layout->offset + (goal->offset - layout->offset) * f;
        return;
    }
    const plat::Vec3 p = background->position();
    background->setPosition(p + (anchor->position() - p) * f);
}

void Map::RightButton() {
    Number += 1;
    pageTurnSound();
    show(Left, true);
    if (Number < kLastPage) {
        show(Right, true);
    } else {
        // Brings an extra press back into range: from page 3, Number becomes 4 and returns to 3.
        Number = kLastPage;
        show(Right, false);
    }
}

void Map::LeftButton() {
    pageTurnSound();
    show(Right, true);
    Number -= 1;
    if (Number > 0) {
        show(Left, true);
    } else {
        // Likewise at the lower end, where -1 returns to 0.
        Number = 0;
        show(Left, false);
    }
}

void Map::ExitButton() {
    if (AudioManager* audio = AudioManager::live()) audio->PlayButton();
    if (Menu.size() > 0) show(Menu[0], true);
    if (Menu.size() > 1) show(Menu[1], false);
}

void Map::exposeFields() {
    plat::FieldTable::global().add("Map", "Number", [](plat::World& w) -> plat::Value {
        Map* m = plat::firstLive<Map>(w);
        return m ? plat::toValue(m->Number) : plat::Value{};
    });
}

} // namespace game
