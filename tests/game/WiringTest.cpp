// Covers World::templateNamed over the game's own wiring: every name the scenes and templates look
// up exists, and one that does not says so.
#include "GameFixture.h"

#include "platform/Log.h"
#include "platform/Object.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int unresolved(const std::vector<plat::LogLine>& lines, std::string& which) {
    int n = 0;
    for (const plat::LogLine& l : lines)
        if (l.text.starts_with("no template named")) {
            ++n;
            which += l.text + '\n';
        }
    return n;
}

} // namespace

TEST(Wiring, EverySceneAndEveryTemplateFindsEveryTemplateItNames) {
    GameWorld g;
    std::string which;
    for (const std::string& scene : g.w().sceneNames()) {
        ASSERT_TRUE(g.w().loadSceneNow(scene)) << scene;
        g.frames(2);
        // Templates look names up as their copies are made, some only then: make one of each.
        for (const std::string& name : g.w().templateNames())
            g.w().create(g.w().templateNamed(name), {0, 40, 0});
        g.frames(2);
        EXPECT_EQ(unresolved(g.log.takeLines(), which), 0) << scene << ":\n" << which;
    }
    EXPECT_GE(g.w().sceneNames().size(), 2u);
}

TEST(Wiring, AnUnknownNameIsAnErrorThatNamesIt) {
    GameWorld g;
    g.log.takeLines();
    const plat::TemplateRef none = g.w().templateNamed("Stand5");
    EXPECT_FALSE(none.valid());
    const std::vector<plat::LogLine> lines = g.log.takeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, plat::LogLevel::Error);
    EXPECT_EQ(lines[0].text, "no template named \"Stand5\"");
    EXPECT_FALSE(g.w().create(none, {}).alive()) << "and making a copy of it makes nothing";
}
