// Covers the bot's SceneIndex: its answers must stay the world's own searches' as objects come, hide
// and go, since the bot's every decision hangs on them.
#include "bot/SceneIndex.h"

#include "Script/Core/Balloon.h"

#include "platform/Object.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<plat::ObjectHandle> targetsByScan(const plat::World& w) {
    std::vector<plat::ObjectHandle> out;
    w.forEachObject([&](plat::Object& o) {
        if (o.tag() == "Enemy" || (!o.parent() && o.find<game::Balloon>())) out.push_back(o.handle());
    });
    return out;
}

void expectAgrees(plat::World& w, bot::SceneIndex& index) {
    for (const char* name : {"Button", "Boss", "Nobody"})
        EXPECT_EQ(index.find(name), w.find(name)) << name;
    EXPECT_EQ(index.foeCount(), w.countWithTag("Enemy"));
    std::vector<plat::ObjectHandle> alive;
    for (const plat::ObjectHandle& h : index.targets())
        if (h.get()) alive.push_back(h);
    EXPECT_EQ(alive, targetsByScan(w));
    int arrows = 0;
    for (const plat::ObjectHandle& h : index.opponentArrows())
        arrows += h.get() != nullptr;
    EXPECT_EQ(arrows, w.countWithTag("EnemyArrow") + w.countWithTag("BossArrow"));
}

TEST(SceneIndex, AnswersAsTheWorldsSearchesAsObjectsComeHideAndGo) {
    plat::World w;
    bot::SceneIndex index(w);
    expectAgrees(w, index); // an empty scene

    plat::Object& hidden = w.spawn("Button");
    hidden.setShown(false);
    plat::Object& panel = w.spawn("Panel");
    const plat::ObjectHandle second = w.spawn("Button", panel.handle()).handle();
    w.spawn("Foe").setTag("Enemy");
    w.spawn("Arrow").setTag("EnemyArrow");
    w.frame(1.0f / 60.0f);
    expectAgrees(w, index); // the hidden one is passed over
    EXPECT_EQ(index.find("Button"), second.get());

    // Hiding and showing make nothing: the handles already held must tell.
    panel.setShown(false);
    expectAgrees(w, index);
    hidden.setShown(true);
    panel.setShown(true);
    expectAgrees(w, index);

    // Asked to go, an object still counts until the frame ends, as in the world's own count.
    w.spawn("Boss").setTag("Enemy");
    plat::Object& balloon = w.spawn("Balloon1");
    balloon.add<game::Balloon>();
    w.frame(1.0f / 60.0f);
    const plat::ObjectHandle firstFoe = index.targets().front();
    w.remove(firstFoe);
    w.remove(hidden.handle());
    expectAgrees(w, index);
    w.frame(1.0f / 60.0f);
    expectAgrees(w, index);

    // The freed slots are taken again by new objects, made after every other.
    w.spawn("Button");
    w.spawn("Foe").setTag("Enemy");
    w.spawn("Arrow").setTag("BossArrow");
    expectAgrees(w, index);
    EXPECT_EQ(index.find("Button"), second.get());
    w.remove(second);
    w.frame(1.0f / 60.0f);
    expectAgrees(w, index);
}

} // namespace
