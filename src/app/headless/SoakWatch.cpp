/*
 * Takes stock once per scene opening and compares it with a baseline kept under the scene's name.
 * afterFrame returns at once until the world's load counter has moved, and report only reads what
 * afterFrame gathered. After the first miss, openings and peak memory are still counted, but
 * nothing more is compared.
 */
#include "headless/SoakWatch.h"

#include "headless/Evaluate.h"

#include "platform/Physics.h"
#include "platform/World.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <ostream>

namespace sim {

void SoakWatch::afterFrame(plat::World& world, std::ostream& err) {
    if (world.sceneLoads() == seenLoads_) return;
    seenLoads_ = world.sceneLoads();
    ++openings_;
    const std::int64_t objects = static_cast<std::int64_t>(world.objectCount());
    const std::int64_t bodies = world.physics().bodyCount();
    // Memory that cannot be read counts as 0, which raises neither maximum.
    const std::int64_t memory = residentKiB().value_or(0);
    mostMemoryKiB_ = std::max(mostMemoryKiB_, memory);
    const std::string& scene = world.activeScene();
    // try_emplace leaves an existing entry alone, so the first opening's counts stay the
    // reference.
    auto [it, isFirst] = baselines_.try_emplace(scene, Baseline{objects, bodies, 0, 0});
    Baseline& base = it->second;
    // Openings 1 to 16 raise the mark, and from the 17th it is fixed. With a mark of 5000 and an
    // allowance of 1000, 6000 passes and 6001 misses.
    if (++base.openings <= kWarmUpOpenings) base.memoryKiB = std::max(base.memoryKiB, memory);
    if (isFirst || failed_) return;
    auto miss = [&](const char* what, std::int64_t got, const char* when, std::int64_t had) {
        err << "soak: opening " << openings_ << " (" << scene << ") has " << what << ' ' << got << ", "
            << when << ' ' << had << '\n';
        failed_ = true;
    };
    if (objects != base.objects)
        miss("objects", objects, "its first opening had", base.objects);
    else if (bodies != base.bodies)
        miss("physics bodies", bodies, "its first opening had", base.bodies);
    else if (base.openings > kWarmUpOpenings && memory - base.memoryKiB > allowanceKiB_)
        miss("KiB resident", memory, "its warm-up reached", base.memoryKiB);
}

void SoakWatch::report(std::ostream& err) const {
    err << "soak: " << openings_ << " scene openings, objects and bodies as at each scene's first";
    for (const auto& [scene, b] : baselines_)
        err << "; " << scene << ' ' << b.objects << " objects " << b.bodies << " bodies, " << b.memoryKiB
            << " KiB after warming up";
    err << "; at most " << mostMemoryKiB_ << " KiB resident\n";
}

} // namespace sim
