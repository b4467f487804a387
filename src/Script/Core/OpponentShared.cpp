/*
 * Holds the steps of a fight common to several opponents, as free functions that keep no state of
 * their own. Callers pass in the game state and the handles; a null state skips sound, purse and
 * score, and a handle whose object has gone skips its step.
 */
#include "Script/Core/OpponentShared.h"

#include "Script/Core/Enemy.h"
#include "Script/Core/Manage.h"
#include "Script/Managers/AudioManager.h"

#include "platform/Object.h"
#include "platform/Saturate.h"

namespace game {

namespace {

bool soundOn(const Manage* m) {
    return m && m->Sound == 0;
}

} // namespace

void looseArrow(plat::World& w, plat::TemplateRef arrow, plat::ObjectHandle shootpoint, float rotate) {
    plat::Object* at = shootpoint.get();
    if (!at) return;
    plat::ObjectHandle made = w.create(arrow, at->position());
    if (plat::Object* a = made.get()) a->setEulerAngles({0.0f, 0.0f, rotate});
}

std::optional<float> strikeHeight(const plat::Contact& contact, bool dead) {
    plat::Object* other = contact.other.get();
    // Testing dead here lets only the arrows before the fatal one, and that one, count.
    if (!other || other->tag() != "Arrow" || dead) return std::nullopt;
    return other->position().y;
}

void markHeadShot(plat::World& w, Manage* state, plat::TemplateRef marker, plat::Vec3 self) {
    if (soundOn(state)) state->PlayHeadShot();
    w.create(marker, {self.x, self.y + 0.6f, self.z});
}

void payOut(plat::World& w, Manage* state, int coins, plat::TemplateRef deadBody, plat::Vec3 at, int score) {
    if (state) {
        state->Coin = plat::addSaturated(state->Coin, coins);
        // Runs after the coins are added so that the saved purse includes them; Score is not part
        // of what is saved.
        state->SaveScore();
        if (soundOn(state))
            if (AudioManager* audio = AudioManager::live()) audio->PlayCoin();
    }
    throwCopy(w, deadBody, at, {1.0f, 3.0f});
    if (state) {
        state->Score = plat::addSaturated(state->Score, score);
        state->ShowScores();
    }
}

void showHealth(plat::ObjectHandle bar, plat::ObjectHandle fill, float life) {
    // The fill's x scale is the share of 100 left: a life of 25 gives 0.25.
    if (plat::Object* f = fill.get()) f->setLocalScale({life / 100.0f, 1.0f, 1.0f});
    if (plat::Object* b = bar.get()) b->setShown(true);
}

void hideHealth(plat::ObjectHandle bar) {
    if (plat::Object* b = bar.get()) b->setShown(false);
}

} // namespace game
