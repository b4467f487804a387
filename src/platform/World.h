#pragma once

#include "platform/Handle.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/Time.h"

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

class Animated;
class Behaviour;
class Camera;
class Component;
class Object;
class PhysicsWorld;
class UiSystem;
class SettingsStore;
class AudioOutput;
class AdSdk;
class Log;
class MainThreadQueue;

// A named builder that makes a copy of a template: it fills in the root object it is given.
using TemplateBuilder = std::function<void(Object& root)>;
// A named builder that fills the world with a scene's objects.
using SceneBuilder = std::function<void(World& world)>;

// Names a registered template; what a template field of a behaviour holds.
class TemplateRef {
  public:
    TemplateRef() = default;
    bool valid() const { return index_ >= 0; }
    explicit operator bool() const { return valid(); }
    bool operator==(const TemplateRef&) const = default;

  private:
    friend class World;
    explicit TemplateRef(int index) : index_(index) {}
    int index_ = -1;
};

// The services at the boundary, owned by the front end; any may be left out.
struct Services {
    SettingsStore* store = nullptr;
    AudioOutput* audio = nullptr;
    AdSdk* ads = nullptr;
    Log* log = nullptr;
};

// The scene and everything that runs it: objects, behaviours, routines, time, chance, physics,
// pointer input, UI and the services. One per running game (tests make their own).
class World {
  public:
    explicit World(Services services = {}, std::uint64_t seed = 1);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // ---- The frame -------------------------------------------------------------------------
    void frame(float realDt);
    const FrameTime& time() const { return time_; }
    float timeScale() const { return time_.scale; }
    void setTimeScale(float scale);

    // ---- Scenes and templates ---------------------------------------------------------------
    void registerScene(std::string_view name, SceneBuilder builder);
    TemplateRef registerTemplate(std::string_view name, TemplateBuilder builder);
    // An unknown name gives an invalid reference, whose copies are never made, and an error in the
    // log that names it: a misspelt template must not go unnoticed.
    TemplateRef templateNamed(std::string_view name);
    const std::string& templateName(TemplateRef t) const;
    // Every registered name, in registration order; for tools and tests that go through them all.
    std::vector<std::string> templateNames() const;
    std::vector<std::string> sceneNames() const;
    // Replaces the current scene at the end of this frame.
    void loadScene(std::string_view name);
    // Replaces the current scene at once; for starting a program, not for use inside a frame.
    bool loadSceneNow(std::string_view name);
    const std::string& activeScene() const { return activeScene_; }
    // Scenes opened since the world began, reloads of the same one included.
    std::uint64_t sceneLoads() const { return sceneLoads_; }
    bool hasScene(std::string_view name) const;

    // ---- Objects -----------------------------------------------------------------------------
    // Makes a bare object (scene builders, template builders, tests). Its behaviours get their
    // creation callbacks once the outermost build in progress ends, or at once outside a build.
    Object& spawn(std::string_view name, ObjectHandle parent = {});
    // A copy of a template at a world position with no rotation.
    ObjectHandle create(TemplateRef t, Vec3 position);
    ObjectHandle create(TemplateRef t, Vec3 position, ObjectHandle parent);
    // Takes effect at the end of the frame, with the object's children.
    void remove(ObjectHandle h);
    // The object (a root) survives scene loads.
    void preserve(ObjectHandle h);
    Object* get(ObjectHandle h) const;
    // The first shown object of that name, in creation order.
    Object* find(std::string_view name) const;
    // Like find, hidden objects included.
    Object* findAny(std::string_view name) const;
    Object* findWithTag(std::string_view tag) const;
    int countWithTag(std::string_view tag) const;
    int countNamed(std::string_view name) const;
    std::size_t objectCount() const { return order_.size(); }
    // Objects made since the world began, removed ones included; tells benchmarks and the runner
    // whether a frame made any.
    std::uint64_t objectsMade() const { return objectsMade_; }
    // Objects in creation order; for front ends and tools that read the scene.
    template <class F> void forEachObject(F&& f) const {
        for (Object* o : order_)
            f(*o);
    }

    // ---- Chance, input, camera ----------------------------------------------------------------
    Random& random() { return random_; }
    // A second source for looks only (particles), so visuals never shift gameplay draws.
    Random& effectsRandom() { return effectsRandom_; }
    void reseed(std::uint64_t seed);

    // The front end reports the pointer before each frame; it becomes this frame's state.
    void setPointer(PointerSample sample) { pendingPointer_ = sample; }
    const PointerState& pointer() const { return pointer_; }
    void setScreenSize(Vec2 pixels);
    Vec2 screenSize() const { return screenSize_; }
    Camera* mainCamera() const;
    Vec2 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec2 world) const;

    // Drawing only: asks a front end with a screen to keep presenting the picture it drew last for
    // this many seconds of real time (a hit-stop), while the frames run on exactly as ever. The
    // longest request since the front end last took them holds; nothing in the game reads them.
    void holdPicture(float realSeconds) {
        if (realSeconds > pictureHold_) pictureHold_ = realSeconds;
    }
    float takePictureHold() {
        const float held = pictureHold_;
        pictureHold_ = 0.0f;
        return held;
    }

    PhysicsWorld& physics() { return *physics_; }
    UiSystem& ui() { return *ui_; }
    const UiSystem& ui() const { return *ui_; }
    RoutineScheduler& routines() { return routines_; }

    // ---- Services -----------------------------------------------------------------------------
    SettingsStore& store();
    AudioOutput& audio();
    AdSdk* ads() const { return services_.ads; }
    Log& log();
    MainThreadQueue& mainQueue() { return *mainQueue_; }

  private:
    // The engine's own: objects, components and handles reach the world through these.
    friend class Object;
    friend class Component;
    friend class Animated;
    friend class ObjectHandle;
    void componentAttached(Component& c);
    void countName(const std::string& name, int change);
    void refreshActivation(Object& root);
    static World* byId(std::uint32_t id);

    struct Slot {
        std::unique_ptr<Object> object;
        std::uint32_t generation = 1;
    };
    struct Template {
        std::string name;
        TemplateBuilder build;
    };
    struct Scene {
        std::string name;
        SceneBuilder build;
    };
    struct BuildScope;

    void beginBuild();
    void endBuild();
    void runCreationCallbacks();
    static bool isActive(const Component& c);
    void runFirstFrames();
    void runFrameSteps();
    void advanceAnimated();
    void addAnimated(Animated& a);
    void wakeTimedRests();
    void dropTimedRest(std::size_t i);
    void dropTimedRest(const Animated& a);
    void endTimedRest(Animated& a);
    void wakeTimedRest(Animated& a);
    float dtOfFrame(std::uint64_t frame) const { return dtHistory_[frame % kDtHistory]; }
    // Takes a removed object out of the frame's lists; `walked`: its entries in the long lists are
    // gone already, with every other object going now (see processRemovals).
    void forgetLists(Object& o, bool walked);
    static std::uint64_t attachedAt(const Component* c);
    static std::pair<std::uint64_t, std::uint64_t> madeThenAttached(const Component* c);
    void processRemovals();
    void destroyTree(Object& o);
    void applySceneLoad();

    std::uint32_t id_;
    Services services_;
    FrameTime time_;
    Random random_;
    Random effectsRandom_;
    PointerSample pendingPointer_;
    bool pointerWasDown_ = false;
    PointerState pointer_;
    Vec2 screenSize_{1280.0f, 720.0f};
    mutable ObjectHandle cameraCache_;
    float pictureHold_ = 0.0f;

    std::uint64_t objectsMade_ = 0;
    std::vector<Slot> slots_;
    std::vector<detail::HandleSlot> handleSlots_; // slots_ as handles see them
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Object*> order_; // live objects in creation order
    // The first names countNamed was asked about, with how many objects of order_ bear each: kept
    // as objects come, go and are renamed, as a count asked every frame must not walk the scene.
    struct NameCount {
        std::string name;
        int count;
    };
    mutable std::array<NameCount, 8> nameCounts_;
    mutable std::size_t namesCounted_ = 0;
    // What the frame visits, each in the order the frame has always visited it, so that a frame
    // walks only what has work in it rather than every object and component of the scene; every
    // list is sorted by attachment (the animated by creation, then attachment), which lets a
    // removal find its entries by halving. Behaviours whose first frame has not run yet:
    std::vector<Behaviour*> firstFrameDue_;
    // Whether one of them may be ready for it: they wait for their objects to be shown, and the
    // frame looks again only once a behaviour became active, not every frame at all the hidden ones.
    bool firstFrameMayRun_ = false;
    // Behaviours whose first frame ran and that have a frame step of their own:
    std::vector<Behaviour*> frameSteps_;
    // The engine's own animation (Animated components), by their objects' creation and then attachment:
    std::vector<Animated*> animated_;
    std::vector<Animated*> animatedLate_; // attached while the animated were being advanced
    bool advancingAnimated_ = false;
    std::size_t advancing_ = 0; // the entry of animated_ being advanced, while advancingAnimated_
    // Animated resting for a time (Animated::restFor), and the earliest game time and frame at
    // which one of them is due.
    std::vector<Animated*> timedRests_;
    double nextTimedWake_ = std::numeric_limits<double>::infinity();
    std::uint64_t nextTimedWakeFrame_ = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t advancedFrame_ = 0; // the latest frame whose advances are over
    // The dt of each of the latest frames, for a timed rest's frames; a rest is never longer.
    static constexpr std::uint64_t kDtHistory = 1024;
    std::array<float, kDtHistory> dtHistory_{};
    std::uint64_t attachments_ = 0;
    std::vector<Object*> pendingCreated_; // built, creation callbacks not yet run
    std::vector<ObjectHandle> pendingRemoval_;
    std::vector<Template> templates_;
    std::vector<Scene> scenes_;
    std::string activeScene_;
    std::uint64_t sceneLoads_ = 0;
    std::uint64_t refreshPass_ = 0; // counts the passes of runCreationCallbacks
    std::string pendingScene_;
    bool sceneLoadPending_ = false;
    int buildDepth_ = 0;
    bool flushingCreated_ = false;
    bool behavioursDirty_ = false;

    RoutineScheduler routines_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<Log> ownLog_;
    std::unique_ptr<SettingsStore> ownStore_;
    std::unique_ptr<AudioOutput> ownAudio_;
    std::unique_ptr<MainThreadQueue> mainQueue_;
};

} // namespace plat
