#pragma once

#include "platform/Object.h"
#include "platform/World.h"

#include <sstream>
#include <string>

// What the frames have made of a world: its scene, frame, time and chance, and every object's place,
// turn and shown flag. Two runs that agree on it played the same.
inline std::string worldState(plat::World& w) {
    std::ostringstream out;
    out.precision(9); // every bit of a float
    // Copies, so that reading the next draws takes nothing from the run.
    plat::Random chance = w.random(), looks = w.effectsRandom();
    out << w.activeScene() << " frame " << w.time().frame << " time " << w.time().gameTime << " chance "
        << chance.next() << ' ' << looks.next() << " made " << w.objectsMade() << '\n';
    w.forEachObject([&](const plat::Object& o) {
        const plat::Vec3 p = o.position();
        out << o.name() << (o.shown() ? " shown " : " hidden ") << p.x << ' ' << p.y << ' ' << p.z << ' '
            << o.rotation() << '\n';
    });
    return out.str();
}
