#include "platform/Renderers.h"

#include "platform/Object.h"
#include "platform/World.h"

#include <algorithm>

namespace plat {

void LineRenderer::setPointCount(int n) {
    points_.resize(static_cast<std::size_t>(std::max(0, n)));
}

void LineRenderer::setPoint(int i, Vec2 p) {
    if (i >= 0 && static_cast<std::size_t>(i) < points_.size()) points_[static_cast<std::size_t>(i)] = p;
}

void TrailRenderer::setEmitting(bool on) {
    emitting_ = on;
    if (on) wake();
}

void TrailRenderer::advance(float dt) {
    for (Point& p : points_)
        p.age += dt;
    // Oldest first, all aged alike: those that reached the lifetime are the first few.
    auto spent = points_.begin();
    while (spent != points_.end() && spent->age >= lifetime)
        ++spent;
    points_.erase(points_.begin(), spent);
    if (!emitting_) {
        // Faded out and not drawing any more: nothing to do until it is told to draw again.
        if (points_.empty()) rest();
        return;
    }
    Vec2 at = object().position().xy();
    if (!points_.empty() && (points_.back().at - at).length() < 1e-3f) return;
    if (points_.size() >= kMaxPoints) points_.erase(points_.begin());
    points_.push_back({at, 0.0f});
}

void TrailRenderer::activeChanged(bool nowActive) {
    if (!nowActive) points_.clear();
}

void ParticleBurst::play() {
    particles_.clear();
    particles_.reserve(static_cast<std::size_t>(std::max(0, count)));
    started_ = true;
    Random& r = world().effectsRandom();
    Vec2 at = object().position().xy();
    for (int i = 0; i < count; ++i) {
        float angle = r.realIn(angleMin, angleMax) + object().rotation();
        float speed = r.realIn(speedMin, speedMax);
        particles_.push_back({at, rotated({speed, 0.0f}, angle), 0.0f, r.realIn(lifetimeMin, lifetimeMax)});
    }
}

void ParticleBurst::activeChanged(bool nowActive) {
    if (nowActive && !started_) play();
}

void ParticleBurst::advance(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y += gravity * dt;
        p.at += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

} // namespace plat
