// Covers Manage (the game state) and AudioManager.
#include "GameFixture.h"

#include "platform/Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>

using namespace plat;

namespace {

// Loads the start scene at once and runs one frame, so the state has read the store before it is
// returned. Callers must therefore set and flush their stored values first.
game::Manage& startGame(GameWorld& g) {
    EXPECT_TRUE(g.w().loadSceneNow(game::kStartScene));
    g.frames(1);
    return g.manage();
}

} // namespace

TEST(GameState, StartUpReadsTheStoreCapsTheLevelAndLoadsPlayAfterThreeSeconds) {
    struct Case {
        int storedLock; // 0: absent
        // Lock keeps the stored number while Level stops at 40, so a stored 41 gives Lock 41 and
        // Level 40. An absent Lock reads as 1.
        int lock, level;
    } cases[] = {{0, 1, 1}, {7, 7, 7}, {40, 40, 40}, {41, 41, 40}, {99, 99, 40}};
    for (Case c : cases) {
        GameWorld g;
        // Zero leaves the key out altogether, which is what lets the disk check below tell an
        // absent Lock from a stored one.
        if (c.storedLock) g.store->set("Lock", c.storedLock);
        g.store->set("Coin", 33);
        g.store->flush();
        game::Manage& m = startGame(g);
        EXPECT_EQ(m.Lock, c.lock);
        EXPECT_EQ(m.Level, c.level);
        EXPECT_EQ(m.Coin, 33);
        EXPECT_EQ(m.NumberOfShield, 0) << "absent keys read as the starting value";
        EXPECT_EQ(SettingsStore::readFromDisk(g.store->file(), "Lock").has_value(), c.storedLock != 0)
            << "the start-up never writes Lock";
        // At 60 frames a second the three seconds are 180 frames. One ran in startGame, so this
        // stops at 179, still in Start, and the next two reach 181.
        g.frames(178);
        EXPECT_EQ(g.w().activeScene(), "Start");
        g.frames(2);
        EXPECT_EQ(g.w().activeScene(), "Play");
    }
}

// Values no game could have written are brought into range; every value one could have is kept.
TEST(GameState, StoredValuesOutsideTheGamesRangeAreBroughtIntoIt) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t stored, loaded;
    };
    // Counts have a floor of 0 and locks a floor of 1. The largest 32-bit value passes through
    // unchanged in both tables, so loading must not overflow or cap it.
    const Case counts[] = {{kMin, 0}, {-1, 0}, {0, 0}, {7, 7}, {kMax, kMax}};
    const Case locks[] = {{kMin, 1}, {-3, 1}, {0, 1}, {1, 1}, {41, 41}, {kMax, kMax}};
    const char* countKeys[] = {"Coin", "NumberOfThreeArrows", "NumberOfShield", "NumberOfShootings",
                               "NumberOfLife"};
    for (std::size_t i = 0; i < std::size(locks); ++i) {
        // There are six locks but five counts, so the index wraps: the last lock, at i = 5, runs
        // with counts[0] again.
        const Case& count = counts[i % std::size(counts)];
        GameWorld g;
        for (const char* key : countKeys)
            g.store->set(key, count.stored);
        g.store->set("Lock", locks[i].stored);
        g.store->flush();
        game::Manage& m = startGame(g);
        for (std::int32_t value :
             {m.Coin, m.NumberOfThreeArrows, m.NumberOfShield, m.NumberOfShootings, m.NumberOfLife})
            EXPECT_EQ(value, count.loaded) << "stored " << count.stored;
        EXPECT_EQ(m.Lock, locks[i].loaded) << "stored " << locks[i].stored;
        EXPECT_EQ(m.Level, std::min(locks[i].loaded, 40));
    }
}

TEST(GameState, ASecondGameStateRemovesItselfAndTheFirstKeepsItsState) {
    GameWorld g;
    game::Manage& m = startGame(g);
    // A value that is not in the store, so finding 77 later proves that the first state lived on
    // and was not read in afresh.
    m.Coin = 77;
    ObjectHandle first = game::Manage::Instance;
    Object& second = g.w().spawn("Another");
    second.add<game::Manage>();
    // Taken while the object exists, because the reference must not be used once the object has
    // removed itself; a handle can still be asked whether it is alive.
    ObjectHandle secondHandle = second.handle();
    g.frames(1);
    EXPECT_FALSE(secondHandle.alive());
    EXPECT_EQ(game::Manage::Instance, first);
    g.frames(200); // through the load of Play
    ASSERT_TRUE(first.alive());
    EXPECT_EQ(g.manage().Coin, 77);
    EXPECT_EQ(g.w().countNamed("GameState"), 1);
    EXPECT_EQ(g.w().countNamed("AudioManager"), 1);
}

TEST(GameState, SaveScoreWritesTheFiveKeys) {
    GameWorld g;
    game::Manage& m = startGame(g);
    // The values 1 to 5 follow the order of the keys array, so keys[i] must hold i + 1 and two
    // swapped keys would show up.
    m.NumberOfThreeArrows = 1;
    m.NumberOfShield = 2;
    m.NumberOfShootings = 3;
    m.NumberOfLife = 4;
    m.Coin = 5;
    m.SaveScore();
    g.frames(1);
    const char* keys[] = {"NumberOfThreeArrows", "NumberOfShield", "NumberOfShootings", "NumberOfLife",
                          "Coin"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(SettingsStore::readFromDisk(g.store->file(), keys[i]), i + 1) << keys[i];
    // Saving the score leaves Lock alone, and the store had none to begin with.
    EXPECT_FALSE(SettingsStore::readFromDisk(g.store->file(), "Lock").has_value());
}

TEST(GameState, TheIntenseShootingEmitterMakesOneArrowEveryFifthOfASecondUntilALoss) {
    GameWorld g;
    game::Manage& m = startGame(g);
    // With the frame in startGame this makes 182, just past the 180 after which Play loads.
    g.frames(181);
    ASSERT_EQ(g.w().activeScene(), "Play");
    m.Shoting = true;
    // Spent arrows remove themselves, so count the distinct arrows ever seen.
    std::vector<ObjectHandle> seen;
    // Adds the arrows not met before to seen and returns how many there were. Handles of arrows
    // already gone stay in the list, so its size is a running total.
    auto look = [&] {
        int fresh = 0;
        g.w().forEachObject([&](Object& o) {
            if (o.tag() == "Arrow" && std::find(seen.begin(), seen.end(), o.handle()) == seen.end()) {
                seen.push_back(o.handle());
                ++fresh;
            }
        });
        return fresh;
    };
    int most = 0;
    for (int i = 0; i < 600; ++i) {
        g.frames(1);
        most = std::max(most, look());
    }
    // 600 frames are ten seconds, or 50 intervals of a fifth of a second; up to five arrows fewer
    // are accepted.
    EXPECT_LE(seen.size(), 50u);
    EXPECT_GE(seen.size(), 45u);
    EXPECT_EQ(most, 1) << "never two arrows in one frame";

    m.Win = true;
    std::size_t atWin = seen.size();
    // Half a second covers two intervals, so an emitter still at work must add an arrow.
    g.frames(30);
    look();
    EXPECT_GT(seen.size(), atWin) << "a win does not stop the emitter";
    m.Lose = true;
    // One frame passes before the count is taken, so an arrow made as the loss sets in is not held
    // against the emitter. The 60 frames after it would bring about five more if it still ran.
    g.frames(1);
    look();
    std::size_t atLoss = seen.size();
    g.frames(60);
    look();
    EXPECT_EQ(seen.size(), atLoss) << "a loss does";
}

TEST(Sound, TheServiceIsSingleStartsTheMusicOnceAndDrawsHitsFromItsPool) {
    GameWorld g;
    startGame(g);
    EXPECT_EQ(g.audio.musicState(), MusicState::Playing);
    EXPECT_EQ(g.audio.musicClip(), "Background_Music");
    EXPECT_TRUE(g.audio.musicLoops());
    g.frames(400); // Play loads: only its start menu starts the track again, as it does at every start
    EXPECT_EQ(g.audio.musicStarts(), 2);
    EXPECT_EQ(g.audio.musicState(), MusicState::Playing);

    game::AudioManager& a = *game::AudioManager::live();
    auto only = a.Hit_Audios.front();
    // With a single clip in the pool the random choice has one possible result, so the five names
    // can be compared exactly.
    a.Hit_Audios = {only};
    // Taking the effects also empties the record, so the next take holds just the five hits.
    g.audio.takeEffects();
    for (int i = 0; i < 5; ++i)
        a.PlayRandomHit();
    EXPECT_EQ(g.audio.takeEffects(), std::vector<std::string>(5, only->name));
    // An empty pool and a null clip must both pass in silence, without a crash.
    a.Hit_Audios.clear();
    a.PlayRandomHit();
    a.Play(nullptr);
    EXPECT_TRUE(g.audio.takeEffects().empty());
    a.PlayArrow();
    a.PlayCoin();
    EXPECT_EQ(g.audio.takeEffects(), (std::vector<std::string>{"Arrow_Audio", "Coin_Audio"}))
        << "both sound, in order";
}
