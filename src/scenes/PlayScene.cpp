#include "scenes/Scenes.h"

#include "scenes/Look.h"

#include "platform/Camera.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"
#include "platform/World.h"

namespace game {

void buildPlayScene(plat::World& w) {
    plat::Object& cam = w.spawn("Main Camera");
    cam.add<plat::Camera>().background = look::kSky;

    plat::Object& ground = w.spawn("Ground");
    ground.setTag("Ground");
    ground.setPosition({0, -4.4f, 0});
    ground.add<plat::BoxCollider>().size = {40, 1.2f};
    ground.add<plat::ShapeRenderer>()
        .add(plat::Shape::box({0, 0}, {40, 1.2f}, look::kEarth))
        .add(plat::Shape::box({0, 0.5f}, {40, 0.25f}, look::kGrass));

    plat::Object& crate = w.spawn("Crate");
    crate.setPosition({0, 2, 0});
    crate.add<plat::Body>(plat::BodyType::Dynamic);
    crate.add<plat::BoxCollider>().size = {0.8f, 0.8f};
    crate.add<plat::ShapeRenderer>().add(plat::Shape::box({0, 0}, {0.8f, 0.8f}, look::kWood, 0.06f));
}

} // namespace game
