#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A pose of one part at a time in a clip, relative to the part's rest pose.
struct Keyframe {
    float time = 0.0f;
    Vec2 offset;           // added to the rest position
    float rotation = 0.0f; // added to the rest rotation, degrees
    Vec2 scale{1, 1};      // multiplies the rest scale
};

struct AnimationTrack {
    std::string part; // a child's name; empty for the animated object itself
    std::vector<Keyframe> keys;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    std::vector<AnimationTrack> tracks;
};
using ClipPtr = std::shared_ptr<const AnimationClip>;

// Picks a clip from the values of named integer parameters and poses the object's parts with it.
// The states are matched again as a parameter changes or a state is added.
class Animator : public Animated {
  public:
    struct State {
        std::string parameter;
        int value;
        ClipPtr clip;
    };

    // The clip played while no state's condition holds.
    ClipPtr idle;
    std::vector<State> states;
    float speed = 1.0f;

    void addState(std::string_view parameter, int value, ClipPtr clip) {
        states.push_back({std::string(parameter), value, std::move(clip)});
    }
    void setParameter(std::string_view name, int value);
    // 0 for a parameter never set.
    int parameter(std::string_view name) const;
    const AnimationClip* currentClip() const { return current_.get(); }
    float clipTime() const { return time_; }

  protected:
    void advance(float dt) override;
    void activeChanged(bool nowActive) override;

  private:
    struct Param {
        std::string name;
        int value;
    };
    struct Part {
        ObjectHandle object;
        Vec3 restPosition;
        float restRotation;
        Vec3 restScale;
    };
    const ClipPtr& pick();
    Part* partFor(const std::string& name);
    std::size_t indexOf(const std::string& name) const;
    void pose();
    static constexpr std::size_t kNoPart = static_cast<std::size_t>(-1);

    std::vector<Param> params_;
    std::vector<std::pair<std::string, Part>> parts_;
    ClipPtr current_;
    std::vector<std::size_t> trackParts_; // index in parts_ of each track of current_, or kNoPart
    float time_ = 0.0f;
    // The state whose condition held when last matched (kIdle: none), for states.size() states.
    static constexpr std::size_t kIdle = static_cast<std::size_t>(-1);
    static constexpr std::size_t kUnmatched = static_cast<std::size_t>(-2);
    std::size_t picked_ = kUnmatched;
    std::size_t pickedAmong_ = 0;
};

} // namespace plat
