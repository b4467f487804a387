#pragma once

#include "platform/Component.h"
#include "platform/Contact.h"
#include "platform/Routine.h"

namespace plat {

// Names. The engine's own types and calls are named in plain words for what they do (World, Object,
// Body, StartRoutine, OnFrame). A game behaviour keeps the names the game's design gives it: its class,
// its public fields and its methods (Manage.Coin, Enemy::idelNow, Mylife), because scene data, the
// settings keys and the runner's Class.field read them by those names. The behaviour's own helpers
// and private state follow the engine's style.
//
// The base of every game behaviour. The engine calls, in this order over an object's life:
// OnCreated once, when the object first becomes shown (at creation if it is created shown);
// OnEnabled / OnDisabled whenever the behaviour becomes active or stops being active;
// OnFirstFrame once, at the first frame the behaviour is active; then OnFrame every frame it is active.
// Contact and trigger callbacks come after each physics sub-step. See World::frame for the order.
class Behaviour : public Component {
  public:
    Behaviour() { behaviour_ = true; }
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnFirstFrame() {}
    // A behaviour with no frame step of its own is found out at its first call and not called again.
    virtual void OnFrame() { noFrameStep_ = true; }
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnTriggerEntry(const TriggerEntry&) {}

    // Starts a timed routine owned by this behaviour's object; it ends when the object is removed.
    void StartRoutine(Routine routine);
    // No frame step from now on: for a behaviour whose work is done for good (a stuck arrow).
    void StopFrameSteps() { noFrameStep_ = true; }

  private:
    friend class World;
    bool created_ = false;
    bool firstFrameDone_ = false;
    bool contactsWanted_ = true;
    bool noFrameStep_ = false;
};

// The component as a behaviour, or null when it is none.
inline Behaviour* asBehaviour(Component& c) {
    return c.isBehaviour() ? static_cast<Behaviour*>(&c) : nullptr;
}

} // namespace plat
