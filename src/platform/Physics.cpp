#include "platform/PhysicsNative.h"

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

b2BodyType toB2(BodyType t) {
    switch (t) {
    case BodyType::Static:
        return b2_staticBody;
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

Collider* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

// Radians: far below what a pixel shows of an arrow's length, far above the rounding between the
// heading a step ends with and the one worked out again from its velocity.
constexpr float kFlightTurnTolerance = 1e-4f;

// Whether a turn is within that tolerance, the way round it is meant (a whole turn is none).
bool withinFlightTurn(float turn) {
    // Within half a turn the remainder is the turn itself.
    if (std::abs(turn) <= kFlightTurnTolerance) return true;
    return std::abs(std::remainder(turn, 2.0f * kPi)) <= kFlightTurnTolerance;
}

// The most a follower is carried in one step (metres, radians); a longer move is a jump to its place.
// Well inside Box2D's own limits on a step's travel and turn.
constexpr float kCarry = 0.5f;
constexpr float kCarryTurn = 0.25f;

// Sets the spin that turns a body, over the coming step, to face along the velocity it will end the
// step with: the step's own velocity update (gravity, then damping) worked out ahead, in Box2D's
// order of operations, for a body that no contact touches.
void aimAlongFlight(b2Body& b, b2Vec2 gravity, float h) {
    const float mass = b.GetMass();
    const float inverseMass = mass > 0.0f ? 1.0f / mass : 0.0f;
    b2Vec2 v = b.GetLinearVelocity();
    v += h * inverseMass * (b.GetGravityScale() * mass * gravity);
    v *= 1.0f / (1.0f + h * b.GetLinearDamping());
    if (v.x == 0.0f && v.y == 0.0f) return; // no heading to face
    // Within half a turn the remainder is the turn itself (a tie goes to the even quotient, 0): the
    // library's call only for a body that has turned round since.
    const float ahead = std::atan2(v.y, v.x) - b.GetAngle();
    const float turn = std::abs(ahead) <= kPi ? ahead : std::remainder(ahead, 2.0f * kPi);
    // The step damps the spin before it turns the body by it.
    b.SetAngularVelocity(turn / h * (1.0f + h * b.GetAngularDamping()));
}

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

} // namespace

// ---- Body --------------------------------------------------------------------------------------

Body::~Body() {
    world().physics().cancel(this);
    destroyNative();
}

void Body::release(int pass) {
    if (pass != 1) return;
    world().physics().cancel(this);
    if (!body_) return;
    // Its colliders let go in pass 0; what is left is the body itself.
    b2Body* dying = box2d(body_);
    body_ = nullptr;
    world().physics().listDynamic(this, false);
    nativeWorld(world().physics()).DestroyBody(dying);
}

void Body::setType(BodyType type) {
    type_ = type;
    if (!body_) return;
    world().physics().endCarry(this);
    box2d(body_)->SetType(toB2(type));
    world().physics().listDynamic(this, type == BodyType::Dynamic);
    if (type == BodyType::Dynamic) applyChangedSettings();
    // A body that stops moving on its own stands where its object is, to the last bit.
    if (type != BodyType::Dynamic && !placeDue_) {
        placeDue_ = true;
        world().physics().followerMoved(this);
    }
}

Vec2 Body::velocity() const {
    return body_ ? fromB2(box2d(body_)->GetLinearVelocity()) : pendingVelocity_;
}

void Body::setVelocity(Vec2 v) {
    pendingVelocity_ = v;
    if (!body_) return;
    world().physics().endCarry(this);
    box2d(body_)->SetLinearVelocity(toB2(v));
}

float Body::angularVelocity() const {
    return body_ ? box2d(body_)->GetAngularVelocity() * kRadToDeg : pendingAngular_;
}

void Body::setAngularVelocity(float degreesPerSecond) {
    pendingAngular_ = degreesPerSecond;
    if (!body_) return;
    world().physics().endCarry(this);
    box2d(body_)->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Body::addImpulse(Vec2 impulse) {
    if (type_ != BodyType::Dynamic) return;
    if (!body_) {
        // Not in the world yet: keep it as the starting velocity, with a unit mass as a guess.
        pendingVelocity_ += impulse;
        return;
    }
    box2d(body_)->ApplyLinearImpulseToCenter(toB2(impulse), true);
}

float Body::mass() const {
    return body_ ? box2d(body_)->GetMass() : 0.0f;
}

void Body::activeChanged(bool nowActive) {
    if (nowActive) {
        world().physics().requestCreate(this);
        return;
    }
    world().physics().cancel(this);
    if (body_) {
        pendingVelocity_ = fromB2(box2d(body_)->GetLinearVelocity());
        pendingAngular_ = box2d(body_)->GetAngularVelocity() * kRadToDeg;
        destroyNative();
    }
}

void Body::createNative() {
    if (body_) return;
    PhysicsWorld& pw = world().physics();
    b2BodyDef def;
    def.type = toB2(type_);
    def.position = toB2(object().position().xy());
    def.angle = object().rotation() * kDegToRad;
    def.linearVelocity = toB2(pendingVelocity_);
    def.angularVelocity = pendingAngular_ * kDegToRad;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    body_ = opaque(nativeWorld(pw).CreateBody(&def));
    made_ = pw.nextBodyMade();
    pw.listDynamic(this, type_ == BodyType::Dynamic);
    applySettings();
    // Colliders on this object and below that were waiting (or standing alone) join this body.
    auto join = [](Object& o, auto& self) -> void {
        for (const auto& c : o.components())
            if (auto* col = detail::as<Collider>(c.get());
                col && col->active() && (!col->attachedTo_ || col->ownStatic_)) {
                col->detach();
                col->attach();
            }
        for (ObjectHandle h : o.children())
            if (Object* child = h.get(); child && !child->find<Body>()) self(*child, self);
    };
    join(object(), join);
}

void Body::destroyNative() {
    if (!body_) return;
    b2Body* dying = box2d(body_);
    // Colliders lose their fixtures with the body; let them forget it first.
    auto leave = [dying](Object& o, auto& self) -> void {
        for (const auto& c : o.components())
            if (auto* col = detail::as<Collider>(c.get()); col && box2d(col->attachedTo_) == dying)
                col->detach();
        for (ObjectHandle h : o.children())
            if (Object* child = h.get()) self(*child, self);
    };
    leave(object(), leave);
    body_ = nullptr;
    world().physics().listDynamic(this, false);
    nativeWorld(world().physics()).DestroyBody(dying);
}

void Body::applyChangedSettings() {
    if (body_ && settings() != applied_) applySettings();
}

void Body::applySettings() {
    if (!body_) return;
    applied_ = settings();
    box2d(body_)->SetGravityScale(gravityScale);
    box2d(body_)->SetFixedRotation(fixedRotation);
    box2d(body_)->SetBullet(bullet);
    box2d(body_)->SetLinearDamping(linearDamping);
    box2d(body_)->SetAngularDamping(angularDamping);
}

void Body::poseChanged() {
    if (syncing_ || !body_) return;
    b2Body* b = box2d(body_);
    if (b->GetType() != b2_dynamicBody) {
        // Placed by the coming step, once, however often the object (or one above it) moved since.
        if (!placeDue_) {
            placeDue_ = true;
            world().physics().followerMoved(this);
        }
        return;
    }
    const b2Vec2 p = toB2(object().position().xy());
    const float angle = object().rotation() * kDegToRad;
    // Placing a body moves its shapes in the broad phase again. One that the step turned along its
    // flight is already where its object was turned to follow that flight, to within rounding.
    if (turnsAlongFlight && b->GetType() == b2_dynamicBody && p == b->GetPosition() &&
        withinFlightTurn(angle - b->GetAngle()))
        return;
    b->SetTransform(p, angle);
    b->SetAwake(true);
}

// A follower goes where its object is now. Most were told of a move that left them in place (a
// parent's scale, a pose set to what it was): the same place and angle tell so without the sine and
// cosine, and a body's rotation is always worked out from its angle.
void Body::place() {
    b2Body* b = box2d(body_);
    const Object& o = object();
    const float angle = o.rotation() * kDegToRad;
    const b2Vec2 at = toB2(o.position().xy());
    if (at == b->GetPosition() && angle == b->GetAngle()) return;
    const b2Vec2 move = at - b->GetPosition();
    const float turn = angle - b->GetAngle();
    if (b->GetType() == b2_kinematicBody && b->GetFixtureList() && move.LengthSquared() <= kCarry * kCarry &&
        std::abs(turn) <= kCarryTurn) {
        // Carried there by the step, as a moving platform is: placing it would put its shapes into
        // the broad phase again and meet what it touches with no speed. The step ends it at its
        // object's pose, to within rounding, and the next one stops it unless it moves on.
        b->SetLinearVelocity((1.0f / PhysicsWorld::kStep) * move);
        b->SetAngularVelocity(turn / PhysicsWorld::kStep);
        world().physics().carrying(this);
        return;
    }
    b2Transform want;
    want.Set(at, angle);
    const b2Transform& have = b->GetTransform();
    // Set from the object's own angle: one recovered from the rotation differs in its last bits.
    if (want.p.x == have.p.x && want.p.y == have.p.y && want.q.s == have.q.s && want.q.c == have.q.c) return;
    b->SetTransform(at, angle);
    // Woken so that what it now touches meets it; one with no shapes touches nothing.
    if (b->GetFixtureList()) b->SetAwake(true);
}

void Body::writeObjectPose() {
    syncing_ = true;
    Object& o = object();
    const Vec2 at = fromB2(box2d(body_)->GetPosition());
    const float degrees = box2d(body_)->GetAngle() * kRadToDeg;
    if (!o.parent().get()) {
        // A root's world pose is its own: both set at once, its subtree told once.
        o.setLocalPose({at, o.localPosition().z}, degrees, o.localScale());
    } else {
        o.setPosition({at, o.position().z});
        o.setRotation(degrees);
    }
    syncing_ = false;
}

// ---- Colliders ---------------------------------------------------------------------------------

Collider::Collider() : id_(0) {
    tellPoseChanges();
}

Collider::~Collider() {
    world().physics().cancel(this);
    detach();
}

Body* Collider::findBody() const {
    for (const Object* o = &object(); o; o = o->parent().get())
        if (auto* b = o->find<Body>(); b && b->active()) return b;
    return nullptr;
}

void Collider::release(int pass) {
    if (pass != 0) return;
    world().physics().cancel(this);
    detach();
}

void Collider::activeChanged(bool nowActive) {
    if (nowActive) {
        world().physics().requestAttach(this);
    } else {
        world().physics().cancel(this);
        detach();
    }
}

void Collider::poseChanged() {
    if (!attachedTo_) return;
    Vec3 s = object().worldScale();
    if (s == builtScale_ && !ownStatic_) return;
    if (ownStatic_ && s == builtScale_) {
        box2d(ownStatic_)->SetTransform(toB2(object().position().xy()), object().rotation() * kDegToRad);
        return;
    }
    rebuild();
}

void Collider::rebuild() {
    if (!attachedTo_) return;
    detach();
    attach();
}

void Collider::attach() {
    if (attachedTo_) return;
    PhysicsWorld& pw = world().physics();
    if (id_ == 0) id_ = pw.nextColliderId();
    Body* body = findBody();
    b2Body* target = body ? box2d(body->body_) : nullptr;
    Vec2 origin;
    float angle = 0.0f;
    if (!target) {
        // Nothing above carries a body yet: stand still on a static body of our own.
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = toB2(object().position().xy());
        def.angle = object().rotation() * kDegToRad;
        ownStatic_ = opaque(nativeWorld(pw).CreateBody(&def));
        target = box2d(ownStatic_);
    } else if (&body->object() != &object()) {
        // A child collider of a body: placed in the body's frame.
        const Object& bo = body->object();
        Vec3 bs = bo.worldScale();
        Vec2 d = rotated(object().position().xy() - bo.position().xy(), -bo.rotation());
        origin = d;
        angle = (object().rotation() - bo.rotation()) * kDegToRad;
        (void)bs;
    }
    Vec3 s = object().worldScale();
    builtScale_ = s;
    attachedTo_ = opaque(target);
    // What can be touched often gains children on contact (things that stick to it): room for a few
    // now, as the collider joins, keeps the frame of such a contact free of allocation.
    object().reserveChildren(kStuckChildren);
    makeFixtures(*opaque(target), origin, angle, {s.x, s.y});
}

void Collider::detach() {
    if (!attachedTo_) return;
    // The owning world may already be tearing down; fixtures then go with the bodies.
    PhysicsWorld& pw = world().physics();
    if (ownStatic_) {
        nativeWorld(pw).DestroyBody(box2d(ownStatic_));
        ownStatic_ = nullptr;
    } else {
        for (NativeFixture* f : fixtures_)
            box2d(attachedTo_)->DestroyFixture(box2d(f));
    }
    fixtures_.clear();
    attachedTo_ = nullptr;
    pw.fixturesRemoved(id_);
}

void Collider::addFixture(NativeBody& body, const void* shape) {
    PhysicsWorld& pw = world().physics();
    b2FixtureDef def;
    def.shape = static_cast<const b2Shape*>(shape);
    def.density = density;
    def.friction = friction;
    def.restitution = restitution;
    def.isSensor = sensor;
    int l = std::clamp(layer, 0, PhysicsWorld::kMaxLayers - 1);
    def.filter.categoryBits = static_cast<std::uint16_t>(1u << l);
    def.filter.maskBits = pw.maskOf(l);
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    fixtures_.push_back(opaque(box2d(&body)->CreateFixture(&def)));
}

void BoxCollider::makeFixtures(NativeBody& body, Vec2 origin, float angle, Vec2 scale) {
    Vec2 half{std::abs(size.x * scale.x) * 0.5f, std::abs(size.y * scale.y) * 0.5f};
    if (half.x < 1e-4f || half.y < 1e-4f) return; // a collapsed box (scale 0) touches nothing
    Vec2 centre = origin + rotated({offset.x * scale.x, offset.y * scale.y}, angle * kRadToDeg);
    b2PolygonShape shape;
    shape.SetAsBox(half.x, half.y, toB2(centre), angle);
    addFixture(body, &shape);
}

void CapsuleCollider::makeFixtures(NativeBody& body, Vec2 origin, float angle, Vec2 scale) {
    Vec2 full{std::abs(size.x * scale.x), std::abs(size.y * scale.y)};
    if (full.x < 1e-4f || full.y < 1e-4f) return;
    Vec2 centre = origin + rotated({offset.x * scale.x, offset.y * scale.y}, angle * kRadToDeg);
    const bool vertical = full.y >= full.x;
    const float radius = (vertical ? full.x : full.y) * 0.5f;
    const float straight = (vertical ? full.y : full.x) - 2.0f * radius;
    Vec2 axis = rotated(vertical ? Vec2{0, 1} : Vec2{1, 0}, angle * kRadToDeg);
    if (straight > 1e-4f) {
        b2PolygonShape box;
        Vec2 half = vertical ? Vec2{radius, straight * 0.5f} : Vec2{straight * 0.5f, radius};
        box.SetAsBox(half.x, half.y, toB2(centre), angle);
        addFixture(body, &box);
    }
    for (float sign : {1.0f, -1.0f}) {
        b2CircleShape circle;
        circle.m_radius = radius;
        circle.m_p = toB2(centre + axis * (sign * std::max(0.0f, straight) * 0.5f));
        addFixture(body, &circle);
    }
}

// ---- The physics world -------------------------------------------------------------------------

class PhysicsWorld::Listener : public b2ContactListener {
  public:
    explicit Listener(PhysicsWorld& pw) : pw_(pw) {}
    void BeginContact(b2Contact* contact) override {
        b2WorldManifold m;
        contact->GetWorldManifold(&m);
        Vec2 point = contact->GetManifold()->pointCount > 0
                         ? fromB2(m.points[0])
                         : fromB2(contact->GetFixtureA()->GetBody()->GetPosition());
        pw_.began(opaque(contact->GetFixtureA()), opaque(contact->GetFixtureB()), point, fromB2(m.normal));
    }
    void EndContact(b2Contact* contact) override {
        pw_.ended(opaque(contact->GetFixtureA()), opaque(contact->GetFixtureB()));
    }

  private:
    PhysicsWorld& pw_;
};

PhysicsWorld::PhysicsWorld(World& world)
    : owner_(world), native_(std::make_unique<Native>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<Listener>(*this)) {
    native_->world.SetContactListener(listener_.get());
    masks_.fill(0xFFFF);
    layerNames_.push_back("Default");
    events_.reserve(256);
    touching_.reserve(512);
    pendingBodies_.reserve(128);
    followersMoved_.reserve(256);
    carried_.reserve(64);
    dynamic_.reserve(256);
    pendingColliders_.reserve(128);
}

PhysicsWorld::~PhysicsWorld() {
    native_->world.SetContactListener(nullptr);
}

Vec2 PhysicsWorld::gravity() const {
    return fromB2(native_->world.GetGravity());
}
void PhysicsWorld::setGravity(Vec2 g) {
    native_->world.SetGravity(toB2(g));
}

int PhysicsWorld::layer(std::string_view name) {
    for (std::size_t i = 0; i < layerNames_.size(); ++i)
        if (layerNames_[i] == name) return static_cast<int>(i);
    if (layerNames_.size() >= static_cast<std::size_t>(kMaxLayers)) return 0;
    layerNames_.emplace_back(name);
    return static_cast<int>(layerNames_.size() - 1);
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return;
    auto set = [&](int x, int y) {
        if (collide)
            masks_[x] = static_cast<std::uint16_t>(masks_[x] | (1u << y));
        else
            masks_[x] = static_cast<std::uint16_t>(masks_[x] & ~(1u << y));
    };
    set(a, b);
    set(b, a);
    refilter();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return false;
    return (masks_[a] & (1u << b)) != 0;
}

std::uint16_t PhysicsWorld::maskOf(int layer) const {
    return masks_[std::clamp(layer, 0, kMaxLayers - 1)];
}

void PhysicsWorld::refilter() {
    for (b2Body* b = native_->world.GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2Filter filter = f->GetFilterData();
            int l = 0;
            while (l < kMaxLayers && !(filter.categoryBits & (1u << l)))
                ++l;
            filter.maskBits = maskOf(l);
            f->SetFilterData(filter);
        }
}

void PhysicsWorld::requestCreate(Body* body) {
    if (std::find(pendingBodies_.begin(), pendingBodies_.end(), body) == pendingBodies_.end())
        pendingBodies_.push_back(body);
}

void PhysicsWorld::requestAttach(Collider* collider) {
    if (std::find(pendingColliders_.begin(), pendingColliders_.end(), collider) == pendingColliders_.end())
        pendingColliders_.push_back(collider);
}

void PhysicsWorld::followerMoved(Body* body) {
    followersMoved_.push_back(body);
}

void PhysicsWorld::carrying(Body* body) {
    body->carried_ = true;
    carried_.push_back(body);
}

void PhysicsWorld::cancel(Body* body) {
    std::erase(pendingBodies_, body);
    if (body->placeDue_) {
        std::erase(followersMoved_, body);
        body->placeDue_ = false;
    }
    endCarry(body);
}

// The speed a body was carried with is the step's, not its own: one switched off now would keep it
// and, brought back, drift away from its object for good; one made dynamic, or given a speed of its
// own, would have that speed taken away by the next step's stop.
void PhysicsWorld::endCarry(Body* body) {
    if (!body->carried_) return;
    std::erase(carried_, body);
    body->carried_ = false;
    if (body->body_) {
        box2d(body->body_)->SetLinearVelocity({0.0f, 0.0f});
        box2d(body->body_)->SetAngularVelocity(0.0f);
    }
}
void PhysicsWorld::cancel(const Collider* collider) {
    std::erase(pendingColliders_, collider);
}

void PhysicsWorld::flushPending() {
    // Bodies first, so that colliders find the body they belong to.
    for (std::size_t i = 0; i < pendingBodies_.size(); ++i)
        if (pendingBodies_[i]->active()) pendingBodies_[i]->createNative();
    pendingBodies_.clear();
    for (std::size_t i = 0; i < pendingColliders_.size(); ++i)
        if (pendingColliders_[i]->active()) pendingColliders_[i]->attach();
    pendingColliders_.clear();
    // The settings act on dynamic bodies only; a body is given them again as it turns dynamic.
    for (Body* body : dynamic_)
        body->applyChangedSettings();
}

void PhysicsWorld::listDynamic(Body* body, bool dynamic) {
    if (body->listedDynamic_ == dynamic) return;
    body->listedDynamic_ = dynamic;
    if (!dynamic) {
        std::erase(dynamic_, body);
        return;
    }
    auto at = dynamic_.begin();
    while (at != dynamic_.end() && (*at)->made_ > body->made_)
        ++at;
    dynamic_.insert(at, body);
}

void PhysicsWorld::advance(float dt) {
    flushPending();
    steps_ = 0;
    if (dt <= 0.0f) return;
    accumulator_ += dt;
    while (accumulator_ >= kStep * 0.999f && steps_ < kMaxStepsPerFrame) {
        accumulator_ -= kStep;
        prepareStep();
        native_->world.Step(kStep, 8, 3);
        ++steps_;
        syncDynamics();
        dispatch();
    }
    if (steps_ == kMaxStepsPerFrame) accumulator_ = std::min(accumulator_, kStep);
    accumulator_ = std::max(accumulator_, 0.0f);
}

void PhysicsWorld::prepareStep() {
    // Kinematic and static bodies follow their objects' world poses, so a kinematic child moves with
    // its parent; only those whose objects were told of a move since the last step are looked at.
    // The last step's carried followers stand where it left them, unless they move on now.
    for (Body* body : carried_) {
        body->carried_ = false;
        if (!body->body_) continue;
        box2d(body->body_)->SetLinearVelocity({0.0f, 0.0f});
        box2d(body->body_)->SetAngularVelocity(0.0f);
    }
    carried_.clear();
    for (Body* body : followersMoved_) {
        body->placeDue_ = false;
        if (body->body_) body->place();
    }
    followersMoved_.clear();
    // Dynamic bodies that face their flight are given the spin that turns them so.
    const b2Vec2 gravity = native_->world.GetGravity();
    for (Body* body : dynamic_)
        if (b2Body* b = box2d(body->body_); body->turnsAlongFlight && b->IsAwake())
            aimAlongFlight(*b, gravity, kStep);
}

void PhysicsWorld::syncDynamics() {
    for (std::size_t i = 0; i < dynamic_.size(); ++i) {
        Body* body = dynamic_[i];
        if (box2d(body->body_)->IsAwake()) body->writeObjectPose();
    }
}

int PhysicsWorld::bodyCount() const {
    return native_->world.GetBodyCount();
}

void PhysicsWorld::began(NativeFixture* fa, NativeFixture* fb, Vec2 point, Vec2 normal) {
    Collider* a = colliderOf(box2d(fa));
    Collider* b = colliderOf(box2d(fb));
    if (!a || !b || a == b) return;
    // A collider of several fixtures touches another once, however many of its parts meet it.
    std::uint64_t key = pairKey(a->id(), b->id());
    for (Touch& t : touching_)
        if (t.pair == key) {
            ++t.fixtures;
            return;
        }
    touching_.push_back({key, 1});
    Vec2 va = fromB2(box2d(fa)->GetBody()->GetLinearVelocity());
    Vec2 vb = fromB2(box2d(fb)->GetBody()->GetLinearVelocity());
    events_.push_back({a->object().handle(), b->object().handle(), a->id(), b->id(), a->sensor || b->sensor,
                       point, normal, vb - va});
}

void PhysicsWorld::ended(NativeFixture* fa, NativeFixture* fb) {
    Collider* a = colliderOf(box2d(fa));
    Collider* b = colliderOf(box2d(fb));
    if (!a || !b) return;
    std::uint64_t key = pairKey(a->id(), b->id());
    for (std::size_t i = 0; i < touching_.size(); ++i)
        if (touching_[i].pair == key) {
            if (--touching_[i].fixtures <= 0) {
                touching_[i] = touching_.back();
                touching_.pop_back();
            }
            return;
        }
}

void PhysicsWorld::fixturesRemoved(std::uint32_t colliderId) {
    std::erase_if(touching_, [&](const Touch& t) {
        return static_cast<std::uint32_t>(t.pair >> 32) == colliderId ||
               static_cast<std::uint32_t>(t.pair & 0xFFFFFFFFu) == colliderId;
    });
}

namespace {

// The live, active collider with that id on that object; a collider switched off meanwhile is silent.
Collider* liveCollider(ObjectHandle h, std::uint32_t id) {
    Object* o = h.get();
    if (!o) return nullptr;
    for (const auto& c : o->components())
        if (auto* col = detail::as<Collider>(c.get()); col && col->id() == id)
            return col->active() ? col : nullptr;
    return nullptr;
}

template <class F> void toBehaviours(ObjectHandle h, F&& f) {
    Object* o = h.get();
    if (!o) return;
    const std::size_t n = o->components().size();
    for (std::size_t i = 0; i < n && i < o->components().size(); ++i)
        if (auto* b = asBehaviour(*o->components()[i]); b && b->active()) f(*b);
}

} // namespace

void PhysicsWorld::dispatch() {
    // Events were collected during the step, when Box2D forbids changes; now behaviours may
    // create and remove freely. An event whose colliders are both still live when its turn comes
    // goes to both sides, even if the first side switches its collider off in its callback (an
    // arrow that sticks must still hurt what it struck); later events of that collider are dropped.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        Event e = events_[i];
        if (!liveCollider(e.a, e.colliderA) || !liveCollider(e.b, e.colliderB)) continue;
        if (e.trigger) {
            toBehaviours(e.a, [&](Behaviour& b) { b.OnTriggerEntry({e.b}); });
            toBehaviours(e.b, [&](Behaviour& b) { b.OnTriggerEntry({e.a}); });
        } else {
            toBehaviours(e.a, [&](Behaviour& b) {
                b.OnContactBegin({e.b, e.point, e.normal, e.relVelocity});
            });
            toBehaviours(e.b, [&](Behaviour& b) {
                b.OnContactBegin({e.a, e.point, -e.normal, -e.relVelocity});
            });
        }
    }
    events_.clear();
    (void)owner_;
}

} // namespace plat
