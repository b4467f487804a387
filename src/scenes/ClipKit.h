#pragma once

#include "platform/Animator.h"
#include "platform/Math.h"

#include <memory>
#include <utility>
#include <vector>

// The short ways the art writes its animation clips.
namespace game::art {

inline plat::Keyframe key(float t, plat::Vec2 offset = {}, float rotation = 0.0f, plat::Vec2 scale = {1, 1}) {
    return {t, offset, rotation, scale};
}

inline plat::ClipPtr clip(const char* name, float length, bool loop,
                          std::vector<plat::AnimationTrack> tracks) {
    auto c = std::make_shared<plat::AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    c->tracks = std::move(tracks);
    return c;
}

} // namespace game::art
