// Covers EnemyController (the level script) and its wave table.
#include "EngineTestSupport.h"

#include "Script/Core/Manage.h"
#include "Script/Managers/EnemyController.h"
#include "platform/Inspect.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace plat;
using game::EnemyController;
using game::From;
using game::Opponent;
using game::waveCell;
using game::WaveCell;

namespace {

// A stand for tests: when told its archer is gone it counts itself off, as the game's stands do.
class TestStand : public Behaviour {
  public:
    // The list belongs to the Script that registered the template and is touched only in
    // OnCreated.
    explicit TestStand(std::vector<ObjectHandle>& made) : made_(made) {}
    void OnCreated() override { made_.push_back(object().handle()); }
    // The counter drops once per stand however often this is called. The object itself stays until
    // the end of the frame, so gone is what marks it as dead in the meantime.
    void die() {
        if (gone) return;
        gone = true;
        if (game::Manage* m = game::Manage::live()) m->Enemy -= 1;
        world().remove(object().handle());
    }
    bool gone = false;

  private:
    std::vector<ObjectHandle>& made_;
};

// Each position differs in both x and y, so a stand on the wrong target is noticed. Position 4 is
// (6, 16, 3); the depth of 3 shows whether placing a stand flattens it to 0.
Vec3 targetPosition(int n) {
    return {1.5f * static_cast<float>(n), 20.0f - static_cast<float>(n), 3.0f};
}

constexpr std::uint64_t kSeed = 5;

// How much of its configuration the scene gives the script.
struct SceneSizes {
    // There are 17 targets for 16 positions because Targets is indexed by position number, from 1,
    // and slot 0 goes unused. The out lists hold references to placed opponents: out1 sizes
    // OutPut1, outN the other three.
    int targets = 17, enemies = 4, bosses = 4, balloons = 3, out1 = 2, outN = 4;
};

// A world with a game state at the given level, the 16 target positions, a player and the level
// script, whose templates are test stands named Enemy0-3, Boss0-3 and Balloon0-2.
struct Script {
    // Declared before the world, which keeps a pointer to it, so that it is destroyed after the
    // world.
    Log log;
    World w;
    std::vector<ObjectHandle> made; // every stand and balloon, in creation order
    // How much of made the last fresh() had already handed out.
    std::size_t seen = 0;
    ObjectHandle player, script;

    // The seed fixes every draw the level script makes in this world, which lets replay() predict
    // names and places from the same number.
    explicit Script(int level, SceneSizes sizes = {}, bool withPlayer = true, std::uint64_t seed = kSeed)
        : w(Services{nullptr, nullptr, nullptr, &log}, seed) {
        log.setEchoToStderr(false); // the game state asks for a scene this world does not have
        w.spawn("GameState").add<game::Manage>();
        w.frame(kFrame); // the game state's start-up
        // Set after the start-up frame so that the game state's own start-up cannot replace it,
        // and before the level script exists to read it.
        manage().Level = level;
        // The script finds the positions by these exact names, since Targets below is given only
        // its size and no handles.
        for (int n = 1; n <= 16; ++n)
            w.spawn("Targer-position-" + std::to_string(n)).setPosition(targetPosition(n));
        if (withPlayer) player = w.spawn("Player").handle();

        Object& o = w.spawn("LevelScript");
        auto& c = o.add<EnemyController>();
        script = o.handle();
        // Each template gets its index as the last character of its name, which is how the tests
        // tell afterwards which entry of the list was used. The builders capture this Script, so
        // it must not be moved.
        auto stands = [&](const char* name, int count) {
            std::vector<TemplateRef> list;
            for (int i = 0; i < count; ++i)
                list.push_back(w.registerTemplate(name + std::to_string(i),
                                                  [this](Object& root) { root.add<TestStand>(made); }));
            return list;
        };
        c.Targets.resize(static_cast<std::size_t>(sizes.targets));
        c.Enemy = stands("Enemy", sizes.enemies);
        c.Boss = stands("Boss", sizes.bosses);
        c.Balloons = stands("Balloon", sizes.balloons);
        // The slots start empty, so a handle found in one later was filed there by the script.
        c.OutPut1.resize(static_cast<std::size_t>(sizes.out1));
        for (auto* out : {&c.OutPut2, &c.OutPut3, &c.OutPut4})
            out->resize(static_cast<std::size_t>(sizes.outN));
    }

    game::Manage& manage() { return *game::Manage::live(); }
    EnemyController& ec() { return *script->find<EnemyController>(); }
    void frame(float dt = kFrame) { w.frame(dt); }
    // What was created since the last call.
    std::vector<ObjectHandle> fresh() {
        // Includes handles whose object has since been removed, so counts stay right even after a
        // kill.
        std::vector<ObjectHandle> out(made.begin() + static_cast<std::ptrdiff_t>(seen), made.end());
        seen = made.size();
        return out;
    }
    // Every stand still standing is gone (balloons stay).
    void killStands(std::size_t keep = 0) {
        // The stands are gathered before any is killed, so keep counts only those still standing,
        // oldest first. Handles of removed objects test false and are skipped.
        std::vector<TestStand*> standing;
        for (ObjectHandle h : made)
            if (h && h->name().rfind("Balloon", 0) != 0 && !h->find<TestStand>()->gone)
                standing.push_back(h->find<TestStand>());
        for (std::size_t i = keep; i < standing.size(); ++i)
            standing[i]->die();
    }
    // Clears each wave as it comes until the balloon wave begins or the level is won.
    void playWaves() {
        // Balloon ends the loop because a balloon wave runs on time and not on kills. The limit of
        // 40 frames keeps a script that never finishes from hanging the test.
        for (int i = 0; i < 40 && !ec().Balloon && !manage().Win; ++i) {
            frame();
            killStands();
        }
    }
    // Minus one stands for no entry, so this tells whether a win has been saved in this world.
    bool lockStored() { return w.store().get("Lock", -1) != -1; }
};

// What the draws of a seed give for a level, replayed from the table: per wave, each opponent's
// template, position and reference slot; then the balloons of a balloon wave.
struct Placed {
    std::string name;
    // Zero also keeps balloons below any target count when a test asks whether a position exists.
    int n = 0;     // target position; 0 for a balloon
    int group = 1; // OutPut1 to OutPut4
    int slot = 0;
    Vec3 at;
};
struct Replay {
    std::vector<std::vector<Placed>> waves;
    std::vector<Placed> balloons;
};
// The draws must be taken in exactly the order the script takes them, because one extra or swapped
// draw shifts all that follow. For each opponent that is the position, then the slot if its group
// is above 1; the balloons come after the last wave.
Replay replay(int level, std::uint64_t seed) {
    Random dice(seed);
    Replay r;
    for (int step = 0; step < 5; ++step) {
        const WaveCell& cell = waveCell(level, step);
        std::vector<Placed> wave;
        for (const Opponent& o : cell.entries()) {
            Placed p;
            // The upper bound of intIn is exclusive, so the range 1 to 3 is drawn as intIn(1, 4).
            p.n = dice.intIn(o.first, o.last + 1);
            p.group = o.group();
            // The first group uses no draw for its slot: an enemy goes to slot 0 of OutPut1 and a
            // boss to slot 1. The other groups draw one of four slots.
            p.slot = p.group > 1 ? dice.intIn(0, 4) : (o.from == From::Boss ? 1 : 0);
            p.name = (o.from == From::Boss ? "Boss" : "Enemy") + std::to_string(o.index);
            Vec3 t = targetPosition(p.n);
            // Stands take x and y from the target but stand at depth 0.
            p.at = {t.x, t.y, 0.0f};
            wave.push_back(p);
        }
        r.waves.push_back(wave);
        if (cell.balloonWave)
            for (int b = 0; b < 20; ++b) {
                // Three draws per balloon, in the order template, x, y.
                Placed p;
                p.name = "Balloon" + std::to_string(dice.intIn(0, 3));
                const float x = dice.realIn(0.0f, 7.0f);
                const float y = dice.realIn(-8.0f, -7.0f);
                p.at = {x, y, 0.0f};
                r.balloons.push_back(p);
            }
        // Levels whose table ends early get fewer waves; the others run through all five steps.
        if (cell.last) break;
    }
    return r;
}

// Groups count from 1 and slots from 0. A slot past the end of a short list gives an empty handle
// instead of reading outside it.
ObjectHandle outputAt(EnemyController& c, int group, int slot) {
    std::vector<ObjectHandle>* lists[] = {&c.OutPut1, &c.OutPut2, &c.OutPut3, &c.OutPut4};
    auto& list = *lists[group - 1];
    return slot < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(slot)] : ObjectHandle{};
}

// The position is compared exactly, so the replay must do the same float arithmetic as the script.
// A failed ASSERT leaves only this helper, not the calling test.
void expectPlaced(const ObjectHandle& h, const Placed& p, const std::string& where) {
    ASSERT_TRUE(h.alive()) << where;
    EXPECT_EQ(h->name(), p.name) << where;
    EXPECT_EQ(h->position(), p.at) << where;
}

} // namespace

// Checks the table by rules instead of cell by cell. The opponents array is indexed by level, with
// an unused 0 in front; level 7, for example, has waves of 2, 2, 4, 4 and 0, which makes 12.
TEST(LevelScript, TheTableHasEachLevelsOpponentsRangesAndTemplates) {
    const int opponents[41] = {0,  3,  5,  8,  10, 10, 12, 12, 12, 12, 13, 6,  6,  6,
                               6,  6,  10, 10, 10, 10, 11, 10, 10, 10, 10, 10, 14, 14,
                               14, 14, 15, 12, 12, 12, 12, 12, 14, 14, 14, 14, 15};
    // Steps of levels 1-4 whose first group is drawn from anywhere.
    const std::set<std::pair<int, int>> anywhere = {{1, 0}, {1, 1}, {2, 0}, {3, 0}, {3, 1}, {4, 0}, {4, 1}};
    // Cells that end the level early: levels 1 and 2 after three steps, level 4 after four. All
    // other levels use the five steps.
    const std::set<std::pair<int, int>> lastCells = {{1, 2}, {2, 2}, {4, 3}};

    for (int level = 1; level <= 40; ++level) {
        int total = 0;
        for (int step = 0; step < 5; ++step) {
            const std::string where = "level " + std::to_string(level) + " step " + std::to_string(step);
            const WaveCell& cell = waveCell(level, step);
            EXPECT_EQ(cell.last, lastCells.count({level, step}) == 1) << where;
            EXPECT_EQ(cell.balloonWave, step == 4 && level % 10 == 5) << where;
            total += cell.count;
            // Each group must be greater than the one before, which rules out two opponents of one
            // group in a wave. In a single wave, then, no reference can overwrite another.
            int group = 0;
            for (const Opponent& o : cell.entries()) {
                EXPECT_GT(o.group(), group) << where << ": one opponent per group, the first group first";
                group = o.group();
                // Bosses come alone, in step 4 of levels 10, 20, 30 and 40, using templates 0 to
                // 3: level 30 gives 30 / 10 - 1 = 2.
                if (o.from == From::Boss) {
                    EXPECT_TRUE(step == 4 && level % 10 == 0 && cell.count == 1) << where;
                    EXPECT_EQ(o.index, level / 10 - 1) << where;
                    EXPECT_EQ(std::pair(o.first, o.last), std::pair(1, 12)) << where;
                    continue;
                }
                // The enemy template changes every ten levels, except that the second group of
                // levels 11 to 15 still uses the first one. In level 13 the first group has index
                // 1 and the second index 0.
                const bool fromFirstStand = level >= 11 && level <= 15 && o.group() == 2;
                EXPECT_EQ(o.index, fromFirstStand ? 0 : (level - 1) / 10) << where;
                // Later groups draw from a run of four neighbouring positions.
                if (o.group() > 1) {
                    EXPECT_EQ(o.last, o.first + 3) << where;
                    continue;
                }
                // The first group draws from positions 1 to 3 in the opening two steps and 1 to 4
                // from step 2 on; above level 20 it is 1 to 4 throughout. Levels 1 to 4 have their
                // own rule, 1 to 16 or 1 to 3.
                int firstGroupEnd = level > 20 || step >= 2 ? 4 : 3;
                if (level <= 4) firstGroupEnd = anywhere.count({level, step}) ? 16 : 3;
                EXPECT_EQ(std::pair(o.first, o.last), std::pair(1, firstGroupEnd)) << where;
            }
            EXPECT_FALSE(step == 4 && level > 5 && level % 10 != 0 && cell.count > 0)
                << where << ": from level 6 on, step 4 holds only the bosses";
            if (cell.last) {
                for (int after = step + 1; after < 5; ++after)
                    EXPECT_EQ(waveCell(level, after).count, 0);
                break;
            }
        }
        EXPECT_EQ(total, opponents[level]) << "level " << level;
    }
    // Levels and steps outside the table give an empty cell that neither ends the level nor starts
    // balloons.
    for (int level : {-1, 0, 41, 100})
        for (int step = -1; step <= 6; ++step) {
            const WaveCell& cell = waveCell(level, step);
            EXPECT_TRUE(cell.count == 0 && !cell.last && !cell.balloonWave) << level << " " << step;
        }
}

// The expected final step is 5 after a full run of five steps and 6 when a last cell cut the
// script short, as in level 1. Levels 0 and 41 have empty cells, so they pass a step on each
// update and then win.
TEST(LevelScript, EachWaveComesOnTheFirstUpdateAfterTheLastStandIsGoneAndTheLevelIsWonAfterTheScript) {
    struct Case {
        int level;
        std::vector<int> waves; // opponents made on consecutive updates, the counter at 0 before each
        int finalStep;
    } cases[] = {
        {1, {1, 1, 1}, 6},        {3, {1, 1, 2, 2, 2}, 5}, {7, {2, 2, 4, 4, 0}, 5},
        {10, {2, 2, 4, 4, 1}, 5}, {0, {0, 0, 0, 0, 0}, 5}, {41, {0, 0, 0, 0, 0}, 5},
    };
    for (const Case& c : cases) {
        Script s(c.level);
        s.manage().Win = true; // the script's start-up clears it
        for (std::size_t i = 0; i < c.waves.size(); ++i) {
            const std::string where = "level " + std::to_string(c.level) + " wave " + std::to_string(i);
            s.frame();
            const auto wave = s.fresh();
            ASSERT_EQ(static_cast<int>(wave.size()), c.waves[i]) << where;
            EXPECT_EQ(s.manage().Enemy, c.waves[i]) << where;
            EXPECT_FALSE(s.manage().Win) << where;
            for (ObjectHandle h : wave)
                EXPECT_EQ(h->name(), c.level == 10 && i == 4 ? "Boss0" : "Enemy0") << where;
            // An empty wave leaves the counter at 0, so there is nothing to kill and the next
            // update moves on.
            if (wave.empty()) continue;
            s.killStands(1); // one stand left: the counter is still above 0
            s.frame();
            EXPECT_TRUE(s.fresh().empty()) << where;
            s.killStands();
        }
        // The win takes one more update after the last wave is cleared; that update creates
        // nothing.
        s.frame();
        EXPECT_TRUE(s.fresh().empty());
        EXPECT_TRUE(s.manage().Win) << "level " << c.level;
        EXPECT_TRUE(s.ec().Once);
        EXPECT_EQ(s.ec().Level, c.finalStep);
        // The saved lock is the level after the one won: 2 for level 1 and 1 for level 0.
        EXPECT_EQ(s.w.store().get("Lock", -1), std::max(1, c.level + 1)) << "level " << c.level;
        EXPECT_EQ(s.w.store().get("Coin", -1), 0) << "the coins are saved with the win";
        // The counter is held at 0, so only the win can be keeping further waves away.
        s.manage().Enemy = 0;
        runFrames(s.w, 60);
        EXPECT_TRUE(s.fresh().empty()) << "nothing comes after the win";
    }
}

// The levels cover a boss wave (30), an early last cell (4) and balloons (5). Two seeds for level
// 30 show that the places follow the draws.
TEST(LevelScript, DrawsPlaceEachOpponentOnItsTargetAndFileItsReference) {
    struct Case {
        int level;
        std::uint64_t seed;
    } cases[] = {{30, 5}, {30, 99}, {4, 12}, {5, 7}};
    for (const Case& c : cases) {
        Script s(c.level, {}, true, c.seed);
        const Replay r = replay(c.level, c.seed);
        for (std::size_t i = 0; i < r.waves.size(); ++i) {
            s.frame();
            const auto wave = s.fresh();
            const std::string where = "level " + std::to_string(c.level) + " seed " + std::to_string(c.seed) +
                                      " wave " + std::to_string(i);
            ASSERT_EQ(wave.size(), r.waves[i].size()) << where;
            for (std::size_t k = 0; k < wave.size(); ++k) {
                const Placed& p = r.waves[i][k];
                expectPlaced(wave[k], p, where);
                EXPECT_EQ(outputAt(s.ec(), p.group, p.slot), wave[k]) << where;
            }
            if (!wave.empty()) {
                // Target is left on the position of the last opponent placed, hence back().
                EXPECT_EQ(s.ec().Target, s.ec().Targets[static_cast<std::size_t>(r.waves[i].back().n)]);
            }
            s.killStands();
        }
        s.playWaves();
        // Looks at the size of made instead of calling fresh(), which would use up the balloons
        // before they are compared. The frame limit turns a balloon that never comes into a failed
        // count.
        for (int f = 0; f < 400 && s.made.size() - s.seen < r.balloons.size(); ++f)
            s.frame();
        const auto balloons = s.fresh();
        ASSERT_EQ(balloons.size(), r.balloons.size());
        for (std::size_t k = 0; k < balloons.size(); ++k)
            expectPlaced(balloons[k], r.balloons[k], "balloon");
    }
}

// At 0.0625 s a frame, four frames make exactly a quarter second. At 0.06 s the fifth frame
// reaches 0.30 s and the extra 0.05 s is lost; if it were carried over, the second balloon would
// come after only four more frames.
TEST(LevelScript, ABalloonWaveGivesOneBalloonAQuarterSecondAndWinsEightSecondsAfterTheLast) {
    struct Case {
        float dt;
        int framesPerBalloon; // the time beyond a quarter second is dropped
    } cases[] = {{1.0f / 16.0f, 4}, {0.06f, 5}};
    // Registers the script's fields so that they can be read by name through the field table
    // further down.
    EnemyController::exposeFields();
    for (const Case& c : cases) {
        Script s(15);
        const std::vector<int> waves = {1, 1, 2, 2};
        for (int size : waves) {
            s.frame(c.dt);
            EXPECT_EQ(static_cast<int>(s.fresh().size()), size);
            s.killStands();
        }
        s.frame(c.dt); // step 4: no opponents, the balloons begin
        EXPECT_TRUE(s.fresh().empty());
        ASSERT_TRUE(s.ec().Balloon);
        s.manage().Enemy = 3; // the balloon wave does not look at the counter

        for (int b = 0; b < 20; ++b) {
            for (int f = 1; f < c.framesPerBalloon; ++f) {
                s.frame(c.dt);
                ASSERT_TRUE(s.fresh().empty()) << "balloon " << b << " frame " << f;
            }
            s.frame(c.dt);
            const auto made = s.fresh();
            ASSERT_EQ(made.size(), 1u) << "balloon " << b;
        }
        EXPECT_EQ(s.ec().Count, 20);
        EXPECT_FALSE(s.ec().Once);
        s.frame(c.dt);
        EXPECT_TRUE(s.ec().Once) << "the wait begins one frame after the 20th balloon";
        EXPECT_EQ(FieldTable::global().read(s.w, "EnemyController", "Count"), Value{std::int64_t{20}});
        EXPECT_EQ(FieldTable::global().read(s.w, "EnemyController", "Once"), Value{true});

        // Frames needed to cover 8 s: 128 at 0.0625 s, and 133.3 rounded up to 134 at 0.06 s. The
        // small subtraction keeps rounding noise on a whole number from adding a frame.
        const int wait = static_cast<int>(std::ceil(8.0 / static_cast<double>(c.dt) - 1e-6));
        // Runs one frame fewer than the wait, so the checks below see the last moment before the
        // win.
        for (int f = 1; f < wait; ++f)
            s.frame(c.dt);
        EXPECT_FALSE(s.manage().Win);
        EXPECT_FALSE(s.lockStored());
        s.frame(c.dt);
        EXPECT_TRUE(s.manage().Win) << "8 s after the wait began, unshot balloons or not";
        EXPECT_EQ(s.w.store().get("Lock", -1), 16);
        EXPECT_TRUE(s.fresh().empty()) << "no 21st balloon";
    }
}

// Each case brings the script to a stage, applies one event and then runs long enough for
// everything left in the level to happen. WinSet sets the flag from outside, which stops the
// script without saving a lock.
TEST(LevelScript, NothingComesOnceThePlayerIsGoneOrTheLevelIsWonAndALossBlocksTheWin) {
    enum class Event { PlayerGone, WinSet, Lost };
    enum class Stage { BeforeStart, AfterFirstWave, Balloons, Waiting };
    struct Case {
        int level;
        Stage stage;
        Event event;
    } cases[] = {
        {0, Stage::BeforeStart, Event::PlayerGone}, {1, Stage::AfterFirstWave, Event::PlayerGone},
        {5, Stage::Balloons, Event::PlayerGone},    {1, Stage::AfterFirstWave, Event::WinSet},
        {5, Stage::Balloons, Event::WinSet},        {0, Stage::BeforeStart, Event::Lost},
        {5, Stage::Waiting, Event::Lost},
    };
    for (const Case& c : cases) {
        const std::string where = "case " + std::to_string(&c - cases);
        // Only the case of a player missing from the start is built without one; in the others the
        // player is removed later.
        Script s(c.level, {}, !(c.stage == Stage::BeforeStart && c.event == Event::PlayerGone));
        if (c.stage == Stage::AfterFirstWave) {
            s.frame();
            s.killStands();
        }
        if (c.stage == Stage::Balloons || c.stage == Stage::Waiting) {
            s.playWaves();
            ASSERT_TRUE(s.ec().Balloon) << where;
            runFrames(s.w, 30);
        }
        if (c.stage == Stage::Waiting) {
            // At 60 frames a second this brings the balloon stage to 6.5 s: past the 20 balloons,
            // which need a little over 5 s, but well inside the 8 s wait that follows.
            runFrames(s.w, 360);
            ASSERT_TRUE(s.ec().Once) << where;
        }
        if (c.event == Event::PlayerGone && s.player) s.w.remove(s.player);
        if (c.event == Event::WinSet) s.manage().Win = true;
        if (c.event == Event::Lost) s.manage().Lose = true;
        s.frame(); // a removal takes effect at the end of a frame
        // Discards what was made up to the event, so only later creations count.
        s.fresh();
        for (int f = 0; f < 900; ++f) {
            // Holding the counter at 0 invites the next wave on every update, so that an empty
            // result is due to the event alone.
            s.manage().Enemy = 0;
            s.frame();
        }
        // A loss blocks only the win and its saving, so creations are not checked for it.
        if (c.event != Event::Lost) {
            EXPECT_TRUE(s.fresh().empty()) << where;
        }
        EXPECT_EQ(s.manage().Win, c.event == Event::WinSet) << where;
        EXPECT_FALSE(s.lockStored()) << where;
    }
}

// What cannot be made is left out, but its draws are still used up, so the rest lands where the
// full scene would put it. The expected lists are therefore the full replay with the unavailable
// entries filtered out.
TEST(LevelScript, AShortSceneMakesWhatItCanAndKeepsTheRestWhereARightSceneWouldPutIt) {
    struct Case {
        int level;
        SceneSizes sizes;
    } cases[] = {
        {20, {6, 2, 1, 3, 0, 2}},  // positions 1-5 only, no boss for level 20, OutPut1 empty
        {15, {17, 1, 4, 1, 2, 4}}, // no Enemy[1], one balloon template
    };
    for (const Case& c : cases) {
        Script s(c.level, c.sizes);
        const Replay r = replay(c.level, kSeed);
        // The template's index is read from the last character of its name, which works because
        // all indices have one digit.
        auto available = [&](const Placed& p) {
            const int have = p.name.rfind("Boss", 0) == 0      ? c.sizes.bosses
                             : p.name.rfind("Balloon", 0) == 0 ? c.sizes.balloons
                                                               : c.sizes.enemies;
            return p.n < c.sizes.targets && p.name.back() - '0' < have;
        };
        for (std::size_t i = 0; i < r.waves.size(); ++i) {
            s.frame();
            std::vector<Placed> expected;
            for (const Placed& p : r.waves[i])
                if (available(p)) expected.push_back(p);
            const auto wave = s.fresh();
            ASSERT_EQ(wave.size(), expected.size()) << "wave " << i;
            EXPECT_EQ(s.manage().Enemy, static_cast<int>(expected.size())) << "only what was made is counted";
            for (std::size_t k = 0; k < wave.size(); ++k) {
                expectPlaced(wave[k], expected[k], "wave " + std::to_string(i));
                // An opponent whose slot lies past the end of its list is still made and counted;
                // only its reference is not filed.
                const int length = expected[k].group == 1 ? c.sizes.out1 : c.sizes.outN;
                if (expected[k].slot < length) {
                    EXPECT_EQ(outputAt(s.ec(), expected[k].group, expected[k].slot), wave[k]);
                }
            }
            s.killStands();
        }
        s.playWaves();
        // The limit leaves room for the balloons and the 8 s wait. The win must come even when
        // some or most balloons had no template.
        for (int f = 0; f < 1200 && !s.manage().Win; ++f)
            s.frame();
        EXPECT_TRUE(s.manage().Win) << "level " << c.level;
        std::vector<Placed> balloons;
        for (const Placed& p : r.balloons)
            if (available(p)) balloons.push_back(p);
        const auto made = s.fresh();
        ASSERT_EQ(made.size(), balloons.size());
        for (std::size_t k = 0; k < made.size(); ++k)
            expectPlaced(made[k], balloons[k], "balloon");
    }
}
