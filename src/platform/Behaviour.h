#pragma once

#include "platform/Component.h"
#include "platform/Contact.h"
#include "platform/Routine.h"

namespace plat {

// The base of every game behaviour. The engine calls, in this order over an object's life:
// OnCreated once, when the object first becomes shown (at creation if it is created shown);
// OnEnabled / OnDisabled whenever the behaviour becomes active or stops being active;
// OnFirstFrame once, at the first frame the behaviour is active; then OnFrame every frame it is active.
// Contact and trigger callbacks come after each physics sub-step. See World::frame for the order.
class Behaviour : public Component {
  public:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnTriggerEntry(const TriggerEntry&) {}

    // Starts a timed routine owned by this behaviour's object; it ends when the object is removed.
    void StartRoutine(Routine routine);

  private:
    friend class World;
    bool created_ = false;
    bool firstFrameDone_ = false;
    bool contactsWanted_ = true;
};

} // namespace plat
