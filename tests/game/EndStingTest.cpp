// Covers EndSting: the win and loss stings as the end screens come up, with sound on only.
#include "GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

// Ends a fresh game as a win or a loss, with sound on (Sound 0) and off (Sound 1), and looks at
// the clips heard. Sounds are read after 170 frames and again 20 frames later, and the clip that
// must stay silent is checked at both readings.
TEST(EndSting, EachEndScreenHasItsStingHeardOnlyWithSoundOn) {
    struct Case {
        bool win;
        std::int32_t sound;
        const char* heard;   // or nothing
        const char* unheard; // never
    } cases[] = {{true, 0, "WinSting", "LoseSting"},
                 {false, 0, "LoseSting", "WinSting"},
                 {true, 1, nullptr, "WinSting"},
                 {false, 1, nullptr, "LoseSting"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.win ? "win" : "loss") + ", sound " + std::to_string(c.sound));
        GameWorld g;
        g.enterPlay();
        g.manage().Sound = c.sound;
        g.sounds();
        if (c.win)
            g.manage().SaveLevel();
        else
            g.manage().Losegame();
        g.frames(170);
        g.sounds();
        auto has = [&](const char* clip) {
            return std::count(g.lastSounds.begin(), g.lastSounds.end(), clip);
        };
        EXPECT_EQ(has(c.unheard), 0) << "before the screen, and the other screen's";
        g.frames(20);
        g.sounds();
        // With sound off, heard is null and unheard names the screen's own sting, so silence is
        // still checked.
        if (c.heard) {
            EXPECT_EQ(has(c.heard), 1);
        }
        EXPECT_EQ(has(c.unheard), 0);
    }
}
