#pragma once

#include "platform/BlockPool.h"

#include <cstddef>
#include <cstdint>

namespace plat {

class Object;
class World;

// Anything attached to an object: behaviours, bodies, colliders, renderers, widgets, channels.
// A component lives exactly as long as its object, so its owner reference never dangles.
class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // From the block pool: a fallen archer drops scores of components, and the next wave makes as
    // many again. The virtual destructor hands the size of the class that was made.
    static void* operator new(std::size_t size) { return takeBlock(size); }
    static void operator delete(void* p, std::size_t size) noexcept { giveBackBlock(p, size); }

    Object& object() const { return *owner_; }
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Enabled, and its object shown together with all its parents.
    bool active() const;

    // The concrete class it was added as (null when it was not added through Object::add).
    const void* kindTag() const { return kind_; }
    // A Behaviour: told without a dynamic_cast, which the engine would otherwise do for every
    // component of every object it makes, activates or removes.
    bool isBehaviour() const { return behaviour_; }

  protected:
    // Called by the engine whenever active() flips; engine parts (colliders, channels) react here.
    virtual void activeChanged(bool /*nowActive*/) {}
    // Called when the object's world pose or scale was set from outside (bodies follow, colliders
    // rescale), for components that asked to be told, with tellPoseChanges() in their constructor.
    virtual void poseChanged() {}
    void tellPoseChanges() { posed_ = true; }
    // active(), as the engine last worked it out (it does so at every change): no climb of parents.
    bool knownActive() const { return wasActive_; }
    // Called for every component of every object about to be destroyed, while all of them still
    // exist: colliders in pass 0, bodies in pass 1, so Box2D's pieces go in a safe order.
    virtual void release(int /*pass*/) {}

  private:
    friend class Object;
    friend class World;
    friend class Animated;
    friend class Behaviour;
    Object* owner_ = nullptr;
    const void* kind_ = nullptr; // names the concrete class it was added as; see Object::find
    std::uint64_t attached_ = 0; // its place in the world's order of attachment
    bool enabled_ = true;
    bool wasActive_ = false;
    bool animated_ = false; // an Animated, which the engine advances every frame
    bool behaviour_ = false;
    bool posed_ = false; // wants poseChanged
};

// A component with the engine's own per-frame animation (animators, trails, particles, fades),
// advanced after the routines. Only these are visited then, not every component of the scene.
class Animated : public Component {
  protected:
    Animated() { animated_ = true; }
    virtual void advance(float dt) = 0;
    // From advance: nothing more to do until woken, so the frame stops visiting it after this turn.
    void rest() { resting_ = true; }
    // From advance: nothing to do for `seconds` more of game time, which a sum of frames' dts meets
    // only to within its rounding (ask for a little less). The frame stops visiting it until then,
    // or until it is shown, hidden, enabled or disabled, or woken.
    void restFor(double seconds);
    // In advance: `sum` with the dt of every frame missed in a timed rest added to it, one by one
    // and in order, just as advancing in each of those frames would have added it. Once a rest.
    // Also in activeChanged(false): inactive, it may stay so for longer than frames are remembered.
    float withMissedFrames(float sum);
    // Advanced every frame again (from the next frame, when woken during the advances).
    void wake();

  private:
    friend class World;
    bool resting_ = false;
    bool listed_ = false;    // in the world's list of what it advances
    bool timedRest_ = false; // resting for a time, in the world's list of timed rests
    double wakeAt_ = 0.0;    // game time
    // The frames after its last advance, up to and including missedThrough_, it missed.
    std::uint64_t lastAdvance_ = 0;
    std::uint64_t missedThrough_ = 0;
};

} // namespace plat
