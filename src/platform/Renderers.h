#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Shapes.h"

#include <vector>

namespace plat {

// Draws shapes in the object's local space (scaled, turned and placed with it).
class ShapeRenderer : public Component {
  public:
    std::vector<Shape> shapes;
    int sortOrder = 0;
    // Multiplies every shape's colour; alpha fades the whole drawing.
    Color tint = rgb(0xffffff);

    ShapeRenderer& add(Shape s) {
        shapes.push_back(std::move(s));
        return *this;
    }
};

// A polyline of a set number of points, in world space (or the object's local space).
class LineRenderer : public Component {
  public:
    float width = 0.05f;
    Color color = rgb(0xffffff);
    int sortOrder = 0;
    bool worldSpace = true;
    // Round dots at each point instead of a connected line.
    bool dots = false;
    // Dashes of this length with gaps as long between them, in the line's units; 0 draws it whole.
    float dash = 0.0f;
    // A hollow ring of this radius around the first point and a disc around the last (0: none):
    // where a drag began and where the finger is now.
    float startRing = 0.0f;
    float endDisc = 0.0f;

    int pointCount() const { return static_cast<int>(points_.size()); }
    void setPointCount(int n);
    void setPoint(int i, Vec2 p);
    Vec2 point(int i) const { return points_[static_cast<std::size_t>(i)]; }
    const std::vector<Vec2>& points() const { return points_; }

  private:
    std::vector<Vec2> points_;
};

// A fading ribbon behind a moving object. While emitting it drops a point every frame it moved;
// points fade out over `lifetime` seconds of game time.
class TrailRenderer : public Animated {
  public:
    static constexpr std::size_t kMaxPoints = 64;
    float lifetime = 0.25f;
    float width = 0.08f;
    Color color = rgb(0xffffff, 0.6f);
    int sortOrder = -1;
    TrailRenderer() { points_.reserve(kMaxPoints); }
    bool emitting() const { return emitting_; }
    void setEmitting(bool on);
    struct Point {
        Vec2 at;
        float age;
    };
    const std::vector<Point>& points() const { return points_; }
    void clear() { points_.clear(); }

  protected:
    void advance(float dt) override;
    void activeChanged(bool nowActive) override;

  private:
    std::vector<Point> points_;
    bool emitting_ = true;
};

// A one-off spray of particles from the object's position: starts when the object is first
// shown, runs its course with gravity, then is spent. Looks only: draws from the effects random.
class ParticleBurst : public Animated {
  public:
    int count = 16;
    float speedMin = 1.0f, speedMax = 4.0f;
    float angleMin = 0.0f, angleMax = 360.0f; // degrees
    float lifetimeMin = 0.4f, lifetimeMax = 0.8f;
    float sizeStart = 0.12f, sizeEnd = 0.0f;
    Color colorStart = rgb(0xffffff), colorEnd = rgb(0xffffff, 0.0f);
    float gravity = -6.0f;
    int sortOrder = 5;

    struct Particle {
        Vec2 at, velocity;
        float age, lifetime;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    bool spent() const { return started_ && particles_.empty(); }
    // Starts again from the object's current position.
    void play();

  protected:
    void activeChanged(bool nowActive) override;
    void advance(float dt) override;

  private:
    std::vector<Particle> particles_;
    bool started_ = false;
};

} // namespace plat
