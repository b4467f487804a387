#include "host/HeaviestMoment.h"

#include "Script/Core/Arrow.h"
#include "Script/Core/Manage.h"
#include "Script/Managers/EnemyController.h"
#include "platform/Object.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "scenes/Game.h"

namespace host {

namespace {

void frames(plat::World& world, int n) {
    for (int i = 0; i < n; ++i) {
        world.frame(kMomentFrame);
        keepPlayerAlive();
    }
}

bool click(plat::World& world, const char* name) {
    plat::Object* o = world.find(name);
    auto* b = o ? o->find<plat::Button>() : nullptr;
    if (b) b->click();
    return b != nullptr;
}

void shoot(plat::World& world, plat::Vec2 from, plat::Vec2 to) {
    world.setPointer({true, world.worldToScreen(from)});
    frames(world, 1);
    for (int i = 1; i <= 5; ++i) {
        world.setPointer({true, world.worldToScreen(from + (to - from) * (static_cast<float>(i) / 5.0f))});
        frames(world, 1);
    }
    world.setPointer({false, world.worldToScreen(to)});
    frames(world, 1);
}

// Level 40 opens with waves of three; its third wave has four. The first wave's stands go (riders
// with them) and the script is moved on to that wave.
std::string skipToFourOpponentWave(plat::World& world) {
    plat::Object* script = world.findAny("EnemyController");
    auto* ec = script ? script->find<game::EnemyController>() : nullptr;
    if (!ec || !game::Manage::live()) return "no level script";
    for (auto* out : {&ec->OutPut1, &ec->OutPut2, &ec->OutPut3, &ec->OutPut4})
        for (plat::ObjectHandle& h : *out) {
            if (h.alive()) world.remove(h);
            h = {};
        }
    frames(world, 1);
    ec->Level = 2;
    game::Manage::live()->Enemy = 0;
    frames(world, 1);
    const int enemies = game::Manage::live()->Enemy;
    return enemies == 4 ? "" : "the third wave has " + std::to_string(enemies) + " opponents";
}

} // namespace

void keepPlayerAlive() {
    if (game::Manage* manage = game::Manage::live()) manage->Life = 100.0f;
}

int stuckArrows(plat::World& world) {
    int n = 0;
    world.forEachObject([&](plat::Object& o) {
        if (auto* a = o.find<game::Arrow>(); a && a->stuck()) ++n;
    });
    return n;
}

std::string buildHeaviestMoment(plat::World& world) {
    world.store().set("Lock", 40);
    world.store().set("NumberOfShootings", 3);
    world.store().set("NumberOfThreeArrows", 3);
    // A game already running read its store as it began, and takes the same values now.
    game::Manage* running = game::Manage::live();
    if (running) {
        running->Lock = running->Level = 40;
        running->NumberOfShootings = running->NumberOfThreeArrows = 3;
    }
    // A game already running goes on from where it is: its title leads to the same start menu.
    if (!running && !world.loadSceneNow(game::kStartScene)) return "no start scene";
    for (int i = 0; i < 600 && !world.find("PlayButton"); ++i)
        frames(world, 1); // the title, then the play scene with its start menu
    if (!click(world, "PlayButton")) return "no play button";
    frames(world, 1); // the level script places its first wave
    if (std::string why = skipToFourOpponentWave(world); !why.empty()) return why;
    // Opponents grow in on their stands and begin to draw after a few seconds; meanwhile a hundred
    // arrows go into the ground in front of the player.
    plat::TemplateRef arrow = world.templateNamed("Arrow");
    plat::Object* player = world.find("Player");
    if (!arrow || !player) return "the play scene has no player or no arrow template";
    const plat::Vec3 from = player->position();
    int made = 0;
    for (int i = 0; i < 270; ++i) {
        if (made < kMomentStuckArrows && i % 2 == 0)
            for (int k = 0; k < 4 && made < kMomentStuckArrows; ++k, ++made) {
                plat::ObjectHandle a = world.create(
                    arrow, {from.x + 1.0f + 0.15f * static_cast<float>(made % 40), from.y + 1.5f, from.z});
                if (plat::Object* o = a.get()) o->setEulerAngles({0, 0, -75.0f});
            }
        frames(world, 1);
    }
    // With some seeds an arrow or two end up elsewhere than the ground: as many again, time to land.
    if (const int missing = kMomentStuckArrows - stuckArrows(world); missing > 0) {
        for (int k = 0; k < missing; ++k) {
            plat::ObjectHandle a = world.create(
                arrow, {from.x + 1.0f + 0.15f * static_cast<float>(k % 40), from.y + 1.5f, from.z});
            if (plat::Object* o = a.get()) o->setEulerAngles({0, 0, -75.0f});
        }
        for (int i = 0; i < 240 && stuckArrows(world) < kMomentStuckArrows; ++i)
            frames(world, 1);
    }
    if (const int stuck = stuckArrows(world); stuck < kMomentStuckArrows)
        return "only " + std::to_string(stuck) + " arrows stuck in the ground";
    if (!click(world, "IntenseShootingButton")) return "no intense shooting button";
    frames(world, 30); // a few intense arrows in the air
    if (!click(world, "ThreeShotButton")) return "no three-arrow button";
    shoot(world, {-2, 0}, {1, 2});
    frames(world, 2); // the middle arrow launches and makes its two sides; they launch
    const game::Manage& manage = *game::Manage::live();
    if (manage.Lose || manage.Win) return "the level ended while the moment was being built";
    if (world.countWithTag("Enemy") < 4) return "fewer than four opponents stand";
    return "";
}

} // namespace host
