#include "platform/Animator.h"

#include "platform/Object.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace plat {

void Animator::setParameter(std::string_view name, int value) {
    for (Param& p : params_)
        if (p.name == name) {
            if (p.value != value) picked_ = kUnmatched;
            p.value = value;
            return;
        }
    picked_ = kUnmatched;
    params_.push_back({std::string(name), value});
}

int Animator::parameter(std::string_view name) const {
    for (const Param& p : params_)
        if (p.name == name) return p.value;
    return 0;
}

const ClipPtr& Animator::pick() {
    // Names are compared only when a parameter changed, not every frame.
    if (picked_ == kUnmatched || pickedAmong_ != states.size()) {
        picked_ = kIdle;
        pickedAmong_ = states.size();
        for (std::size_t i = 0; i < states.size(); ++i)
            if (parameter(states[i].parameter) == states[i].value) {
                picked_ = i;
                break;
            }
    }
    return picked_ == kIdle ? idle : states[picked_].clip;
}

Animator::Part* Animator::partFor(const std::string& name) {
    for (auto& [n, part] : parts_)
        if (n == name) return part.object.get() ? &part : nullptr;
    Object* o = name.empty() ? &object() : object().findChild(name);
    if (!o) return nullptr;
    parts_.push_back({name, {o->handle(), o->localPosition(), o->localRotation(), o->localScale()}});
    return &parts_.back().second;
}

std::size_t Animator::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].first == name) return i;
    return kNoPart;
}

void Animator::advance(float dt) {
    const ClipPtr& want = pick();
    if (want != current_) {
        // Parts the new clip leaves alone go back to rest rather than keep the old clip's pose.
        for (auto& [name, part] : parts_)
            if (plat::Object* o = part.object.get())
                o->setLocalPose(part.restPosition, part.restRotation, part.restScale);
        current_ = want;
        trackParts_.clear();
        time_ = 0.0f;
    } else {
        time_ += dt * speed;
    }
    pose();
}

void Animator::activeChanged(bool nowActive) {
    if (nowActive) time_ = 0.0f;
}

namespace {
// std::fmod(x, y), to the bit: fmod's result is exact, x - n * y for the whole n that leaves it in
// [0, y), and so is this one's in doubles while n * y needs no more than their 53 bits. The library
// call costs as much as posing a part, and every looping clip asks for it every frame.
float wrapped(float x, float y) {
    if (!(x > 0.0f && y > 0.0f && x < y * 0x1p28f)) return std::fmod(x, y);
    const double dx = x, dy = y;
    // The quotient is positive and below 2^28: truncating it is its floor.
    double r = dx - static_cast<double>(static_cast<std::int64_t>(dx / dy)) * dy;
    // The quotient's rounding may land n one off at either end.
    if (r < 0.0) r += dy;
    if (r >= dy) r -= dy;
    return static_cast<float>(r);
}

Keyframe sample(const std::vector<Keyframe>& keys, float t) {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front();
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time) continue;
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        float span = b.time - a.time;
        float u = span > 0.0f ? (t - a.time) / span : 1.0f;
        // Ease in and out so poses settle rather than snap.
        u = u * u * (3.0f - 2.0f * u);
        return {t, a.offset + (b.offset - a.offset) * u, a.rotation + (b.rotation - a.rotation) * u,
                a.scale + (b.scale - a.scale) * u};
    }
    return keys.back();
}
} // namespace

void Animator::pose() {
    if (!current_) return;
    float t = time_;
    if (current_->length > 0.0f)
        t = current_->loop ? wrapped(time_, current_->length) : std::min(time_, current_->length);
    // Which part each track moves is looked up by name once a clip, not once a frame.
    const std::size_t tracks = current_->tracks.size();
    if (trackParts_.size() != tracks) trackParts_.assign(tracks, kNoPart);
    for (std::size_t i = 0; i < tracks; ++i) {
        const AnimationTrack& track = current_->tracks[i];
        if (trackParts_[i] == kNoPart) {
            // A part not found yet is looked for again next frame: it may have been made since.
            if (!partFor(track.part)) continue;
            trackParts_[i] = indexOf(track.part);
        }
        Part& part = parts_[trackParts_[i]].second;
        Object* o = part.object.get();
        if (!o) continue;
        Keyframe k = sample(track.keys, t);
        o->setLocalPose(
            {part.restPosition.x + k.offset.x, part.restPosition.y + k.offset.y, part.restPosition.z},
            part.restRotation + k.rotation,
            {part.restScale.x * k.scale.x, part.restScale.y * k.scale.y, part.restScale.z});
    }
}

} // namespace plat
