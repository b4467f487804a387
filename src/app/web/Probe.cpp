#include "web/Probe.h"

#include "web/WebGame.h"

#ifdef LONGSHOT_PROBE_HEAVIEST_MOMENT
#include "host/HeaviestMoment.h"
#endif

#include "platform/Inspect.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "scenes/Sounds.h"

#include "Script/Core/Manage.h"

#include <emscripten.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace web {

namespace {

WebGame* target = nullptr;

// An opponent's arrow loosed from just in front of the player, level with its chest: the
// opponents' own arrow on their own launch, so whatever a hit does, this one does too.
std::string looseArrowAtPlayer(plat::World& world) {
    plat::Object* player = world.find("BowController");
    game::Manage* manage = game::Manage::live();
    const std::vector<std::string> names = world.templateNames();
    if (!player || !manage || std::find(names.begin(), names.end(), "EnemyArrow") == names.end())
        return "none";
    manage->EnemyForceX = -5.0f;
    manage->EnemyForceY = 0.5f;
    const plat::Vec3 at = player->position();
    world.create(world.templateNamed("EnemyArrow"), {at.x + 1.6f, at.y - 0.3f, at.z});
    return "loosed";
}

std::string answer(WebGame& game, std::string_view query) {
    plat::World& world = game.world();
    auto arg = [&](std::string_view verb) { return query.substr(verb.size()); };
    if (query == "scene") return world.activeScene();
    if (query == "time") return std::to_string(world.time().gameTime);
    if (query == "frame") return std::to_string(world.time().frame);
    if (query == "frame costs") return game.frameCosts().take();
    if (query == "picture check") return game.compareStillPicture();
    if (query == "picture kept") return game.keptStillPicture() ? "yes" : "no";
    if (query == "atlas check") return game.compareAtlas();
    if (query == "music made") return game::gameSounds().Background_Music ? "yes" : "no";
    if (query == "effects made") return game::gameSounds().Button_Audio->samples.empty() ? "no" : "yes";
    if (query == "loose arrow at player") return looseArrowAtPlayer(world);
#ifdef LONGSHOT_PROBE_HEAVIEST_MOMENT
    if (query == "heaviest moment") {
        std::string why = host::buildHeaviestMoment(world);
        game.restartClock(emscripten_get_now()); // the build is not the next frame's time
        return why.empty() ? "built" : why;
    }
#endif
    if (query.starts_with("store ")) {
        auto v = plat::SettingsStore::readFromDisk(game.store().file(), arg("store "));
        return v ? std::to_string(*v) : "none";
    }
    if (query == "save failure") return game.store().saveFailure();
    if (query.starts_with("label ")) {
        plat::Object* o = world.find(arg("label "));
        auto* label = o && o->shown() ? o->find<plat::Label>() : nullptr;
        return label ? label->text : "none";
    }
    if (query.starts_with("count tag ")) return std::to_string(world.countWithTag(arg("count tag ")));
    if (query.starts_with("center ")) {
        // In CSS pixels from the page's corner, where a page's touches land.
        plat::Object* o = world.find(arg("center "));
        auto* rect = o ? o->find<plat::UiRect>() : nullptr;
        if (!rect) return "none";
        plat::Vec2 c = rect->rect(world.screenSize()).center();
        double r = game.pixelRatio();
        return std::to_string(game.canvasLeft() + c.x / r) + " " + std::to_string(game.canvasTop() + c.y / r);
    }
    if (query.starts_with("field ")) {
        std::string_view name = arg("field ");
        std::size_t dot = name.find('.');
        if (dot == std::string_view::npos) return "unknown";
        auto v = plat::FieldTable::global().read(world, name.substr(0, dot), name.substr(dot + 1));
        return v ? plat::formatValue(*v) : "unknown";
    }
    return "unknown";
}

} // namespace

void setProbeTarget(WebGame* game) {
    target = game;
}

} // namespace web

// Answers the page's tests about the running game: "scene", "time" (game seconds), "frame",
// "store KEY", "save failure" (empty while saves go well), "label NAME" (a shown label's text),
// "count tag TAG", "center NAME" (a shown widget's centre in the page's CSS pixels) and
// "field Class.field"; "frame costs" hands over the timed frames (ms) since it was last asked; "music made"
// and "effects made" (yes or no); "picture check" draws the frame with the still picture kept and
// without, and says whether the two match ("same") or how far they differ; "atlas check" whether
// the glyph texture drawn from holds the atlas's texels ("same, rasterising" or "same, complete").
// "loose arrow at player" acts: an opponent's arrow on its way to the player ("loosed", or "none"
// outside play). The measuring copy of the page (never shipped) also answers "heaviest moment": the
// game played from its start to the benchmarks' heaviest moment ("built", or why not).
extern "C" EMSCRIPTEN_KEEPALIVE const char* longshot_probe(const char* query) {
    static std::string out;
    out = web::target && query ? web::answer(*web::target, query) : "none";
    return out.c_str();
}
