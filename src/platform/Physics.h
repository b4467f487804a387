#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class World;
class Collider;
// Box2D's bodies and fixtures, opaque here: only the platform's sources see what they are
// (PhysicsNative.h).
struct NativeBody;
struct NativeFixture;

enum class BodyType { Static, Kinematic, Dynamic };

// A rigid body: the object's pose follows it (dynamic) or it follows the object (kinematic, static).
// Its colliders are the colliders on its object and on child objects that have no body of their own.
class Body : public Component {
  public:
    explicit Body(BodyType type = BodyType::Dynamic) : type_(type) { tellPoseChanges(); }
    ~Body() override;

    BodyType type() const { return type_; }
    void setType(BodyType type);
    bool kinematic() const { return type_ == BodyType::Kinematic; }
    // Switches between kinematic (true) and dynamic (false).
    void setKinematic(bool kinematic) { setType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    // A one-off push: changes the velocity by impulse / mass.
    void addImpulse(Vec2 impulse);
    float mass() const;

    float gravityScale = 1.0f;
    bool fixedRotation = false;
    // Continuous collision against other moving bodies, for thin fast things such as arrows.
    bool bullet = false;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    // Each step turns a dynamic body to face along the velocity it ends the step with, as an arrow
    // in flight does. Its object can then be turned the same way after the step at no cost: the
    // body is already there, and is not placed again.
    bool turnsAlongFlight = false;

  protected:
    void activeChanged(bool nowActive) override;
    void poseChanged() override;
    void release(int pass) override;

  private:
    friend class PhysicsWorld;
    friend class Collider;
    void createNative();
    void destroyNative();
    void applySettings();
    void applyChangedSettings();
    void place();
    void writeObjectPose();

    // The public settings as Box2D was last given them.
    struct Settings {
        float gravityScale, linearDamping, angularDamping;
        bool fixedRotation, bullet;
        bool operator==(const Settings&) const = default;
    };
    Settings settings() const { return {gravityScale, linearDamping, angularDamping, fixedRotation, bullet}; }

    BodyType type_;
    NativeBody* body_ = nullptr;
    Vec2 pendingVelocity_;
    float pendingAngular_ = 0.0f;
    Settings applied_{};
    bool syncing_ = false;
    bool placeDue_ = false; // a follower whose object moved since the last step
    bool carried_ = false;  // a follower the coming step moves to its object's pose
    bool listedDynamic_ = false;
    std::uint64_t made_ = 0; // the order its Box2D body was made in
};

// A collision area: solid, or a sensor that reports what enters it. Sizes are in the object's
// local units and follow its world scale.
class Collider : public Component {
  public:
    static constexpr std::size_t kStuckChildren = 8;
    ~Collider() override;

    bool sensor = false;
    int layer = 0;
    Vec2 offset;
    float density = 1.0f;
    float friction = 0.4f;
    float restitution = 0.0f;

    std::uint32_t id() const { return id_; }
    // Rebuilds the fixtures after a change of shape, layer or sensor flag.
    void rebuild();

  protected:
    Collider();
    void activeChanged(bool nowActive) override;
    void poseChanged() override;
    void release(int pass) override;
    // Adds this collider's fixtures to a body, in the body's local frame.
    virtual void makeFixtures(NativeBody& body, Vec2 origin, float angle, Vec2 scale) = 0;
    void addFixture(NativeBody& body, const void* shape);

  private:
    friend class PhysicsWorld;
    friend class Body;
    void attach();
    void detach();
    Body* findBody() const;

    std::uint32_t id_;
    std::vector<NativeFixture*> fixtures_;
    NativeBody* attachedTo_ = nullptr;
    NativeBody* ownStatic_ = nullptr; // a collider with no body anywhere above it stands still
    Vec3 builtScale_{};
};

class BoxCollider : public Collider {
  public:
    Vec2 size{1.0f, 1.0f};

  protected:
    void makeFixtures(NativeBody& body, Vec2 origin, float angle, Vec2 scale) override;
};

// A box with rounded ends along its longer side: a box and two circles kept together as one collider.
class CapsuleCollider : public Collider {
  public:
    Vec2 size{0.5f, 1.0f};

  protected:
    void makeFixtures(NativeBody& body, Vec2 origin, float angle, Vec2 scale) override;
};

// Box2D behind the engine: fixed sub-steps, layers, and contact events dispatched after each step.
class PhysicsWorld {
  public:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr int kMaxStepsPerFrame = 4;
    static constexpr int kMaxLayers = 16;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();

    Vec2 gravity() const;
    void setGravity(Vec2 g);

    // Named collision layers; every pair collides until told otherwise.
    int layer(std::string_view name);
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    std::uint16_t maskOf(int layer) const;

    void advance(float dt);
    int stepsTaken() const { return steps_; }
    // Bodies in the physics world, the ones colliders make for themselves included.
    int bodyCount() const;
    std::uint32_t nextColliderId() { return ++colliderIds_; }

    // Called by colliders as their fixtures come and go.
    void fixturesRemoved(std::uint32_t colliderId);
    // Bodies and colliders join Box2D just before the next step, so that settings made right after
    // adding them (size, layer, bullet) are in place, and nothing is made during a step.
    void requestCreate(Body* body);
    void requestAttach(Collider* collider);
    // A kinematic or static body's object moved: the body is placed there before the next step.
    void followerMoved(Body* body);
    void carrying(Body* body);
    void endCarry(Body* body);
    void cancel(Body* body);
    void cancel(const Collider* collider);
    void flushPending();
    // Keeps the list of dynamic bodies in step with a body's Box2D body and type.
    void listDynamic(Body* body, bool dynamic);
    std::uint64_t nextBodyMade() { return ++bodiesMade_; }

  private:
    friend struct PhysicsAccess;
    class Listener;
    struct Native;
    struct Event {
        ObjectHandle a, b;
        std::uint32_t colliderA, colliderB;
        bool trigger;
        Vec2 point, normal, relVelocity;
    };
    struct Touch {
        std::uint64_t pair;
        int fixtures;
    };

    void prepareStep();
    void syncDynamics();
    void dispatch();
    void began(NativeFixture* fa, NativeFixture* fb, Vec2 point, Vec2 normal);
    void ended(NativeFixture* fa, NativeFixture* fb);
    void refilter();

    World& owner_;
    std::unique_ptr<Native> native_;
    std::unique_ptr<Listener> listener_;
    float accumulator_ = 0.0f;
    int steps_ = 0;
    std::uint32_t colliderIds_ = 0;
    std::vector<std::string> layerNames_;
    std::array<std::uint16_t, kMaxLayers> masks_;
    std::vector<Event> events_;
    std::vector<Touch> touching_;
    std::vector<Body*> pendingBodies_;
    std::vector<Body*> followersMoved_;
    std::vector<Body*> carried_;
    std::vector<Collider*> pendingColliders_;
    // The bodies whose Box2D bodies are dynamic, in the order of Box2D's own list (the latest made
    // first): what the frame's walks visit, rather than every body in the world.
    std::vector<Body*> dynamic_;
    std::uint64_t bodiesMade_ = 0;
};

} // namespace plat
