/*
 * Runs a level as a sequence of waves read from a constant table. On each frame, OnFrame either
 * releases balloons or, once Manage's Enemy count is zero or less, has newEnemy look up the cell
 * for the current step, create its opponents and add them to that count. A level ends in one of
 * two ways: newEnemy finds the steps used up, or the balloon wave finishes and EndLevel waits out
 * a delay. Both save progress before setting Win, and Win in turn stops OnFrame. Once is shared by
 * both paths, so the ending is started a single time.
 */
#include "Script/Managers/EnemyController.h"

#include "Script/Core/Manage.h"

#include "platform/Inspect.h"
#include "platform/Object.h"

#include <initializer_list>
#include <string>

namespace game {

namespace {

constexpr Opponent at(std::int32_t first, std::int32_t last, std::int32_t enemy) {
    return {first, last, From::Enemy, enemy};
}
// The range 1 to 12 matches none of the special ranges in group(), so a boss counts as group 1.
constexpr Opponent boss(std::int32_t k) {
    return {1, 12, From::Boss, k};
}

// A cell holds at most four opponents. The table is constexpr, so a fifth would write past the
// array during constant evaluation and stop the build.
constexpr WaveCell wave(std::initializer_list<Opponent> list) {
    WaveCell cell;
    for (const Opponent& o : list)
        cell.opponents[static_cast<std::size_t>(cell.count++)] = o;
    return cell;
}
constexpr WaveCell lastWave(std::initializer_list<Opponent> list) {
    WaveCell cell = wave(list);
    cell.last = true;
    return cell;
}
constexpr WaveCell kNone{};
// Has no opponents and leaves last unset; the balloonWave flag alone moves OnFrame over to its
// balloon branch.
constexpr WaveCell kBalloons{{}, 0, false, true};

// A band of levels that share their waves. Step 4 belongs to the band's last level only; the other
// levels of the band have nothing there.
struct LevelRow {
    // Both ends are included. The bands must not overlap, because waveCell takes the first that
    // matches.
    std::int32_t first, last;
    std::array<WaveCell, 4> waves;
    WaveCell finale;
};

// clang-format off
constexpr std::array<LevelRow, 12> kLevels{{
    {1, 1, {wave({at(1, 16, 0)}),
            wave({at(1, 16, 0)}),
            lastWave({at(1, 3, 0)}),
            kNone}, kNone},
    {2, 2, {wave({at(1, 16, 0)}),
            wave({at(1, 3, 0), at(5, 8, 0)}),
            lastWave({at(1, 3, 0), at(5, 8, 0)}),
            kNone}, kNone},
    {3, 3, {wave({at(1, 16, 0)}),
            wave({at(1, 16, 0)}),
            wave({at(1, 3, 0), at(5, 8, 0)}),
            wave({at(1, 3, 0), at(5, 8, 0)})}, wave({at(1, 3, 0), at(5, 8, 0)})},
    {4, 4, {wave({at(1, 16, 0), at(5, 8, 0)}),
            wave({at(1, 16, 0), at(5, 8, 0)}),
            wave({at(1, 3, 0), at(5, 8, 0), at(9, 12, 0)}),
            lastWave({at(1, 3, 0), at(5, 8, 0), at(9, 12, 0)})}, kNone},
    {5, 5, {wave({at(1, 3, 0), at(5, 8, 0)}),
            wave({at(1, 3, 0), at(5, 8, 0)}),
            wave({at(1, 4, 0), at(5, 8, 0), at(9, 12, 0)}),
            wave({at(1, 4, 0), at(5, 8, 0), at(9, 12, 0)})}, kBalloons},
    {6, 10, {wave({at(1, 3, 0), at(5, 8, 0)}),
             wave({at(1, 3, 0), at(5, 8, 0)}),
             wave({at(1, 4, 0), at(5, 8, 0), at(9, 12, 0), at(13, 16, 0)}),
             wave({at(1, 4, 0), at(5, 8, 0), at(9, 12, 0), at(13, 16, 0)})}, wave({boss(0)})},
    {11, 15, {wave({at(1, 3, 1)}),
              wave({at(1, 3, 1)}),
              wave({at(1, 4, 1), at(5, 8, 0)}),
              wave({at(1, 4, 1), at(5, 8, 0)})}, kBalloons},
    {16, 20, {wave({at(1, 3, 1), at(5, 8, 1)}),
              wave({at(1, 3, 1), at(5, 8, 1)}),
              wave({at(1, 4, 1), at(5, 8, 1), at(9, 12, 1)}),
              wave({at(1, 4, 1), at(5, 8, 1), at(9, 12, 1)})}, wave({boss(1)})},
    {21, 25, {wave({at(1, 4, 2), at(5, 8, 2)}),
              wave({at(1, 4, 2), at(5, 8, 2)}),
              wave({at(1, 4, 2), at(5, 8, 2), at(9, 12, 2)}),
              wave({at(1, 4, 2), at(5, 8, 2), at(9, 12, 2)})}, kBalloons},
    {26, 30, {wave({at(1, 4, 2), at(5, 8, 2), at(9, 12, 2)}),
              wave({at(1, 4, 2), at(5, 8, 2), at(9, 12, 2)}),
              wave({at(1, 4, 2), at(5, 8, 2), at(9, 12, 2), at(13, 16, 2)}),
              wave({at(1, 4, 2), at(5, 8, 2), at(9, 12, 2), at(13, 16, 2)})}, wave({boss(2)})},
    {31, 35, {wave({at(1, 4, 3), at(5, 8, 3)}),
              wave({at(1, 4, 3), at(5, 8, 3)}),
              wave({at(1, 4, 3), at(5, 8, 3), at(9, 12, 3), at(13, 16, 3)}),
              wave({at(1, 4, 3), at(5, 8, 3), at(9, 12, 3), at(13, 16, 3)})}, kBalloons},
    {36, 40, {wave({at(1, 4, 3), at(5, 8, 3), at(9, 12, 3)}),
              wave({at(1, 4, 3), at(5, 8, 3), at(9, 12, 3)}),
              wave({at(1, 4, 3), at(5, 8, 3), at(9, 12, 3), at(13, 16, 3)}),
              wave({at(1, 4, 3), at(5, 8, 3), at(9, 12, 3), at(13, 16, 3)})}, wave({boss(3)})},
}};
// clang-format on

template <class T> bool inRange(const std::vector<T>& v, std::int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size();
}

} // namespace

const WaveCell& waveCell(std::int32_t level, std::int32_t step) {
    // The explicit reference return type matters: without it the lambda would return a copy, and
    // waveCell would hand out a dangling reference.
    auto pick = [&](const LevelRow& row) -> const WaveCell& {
        if (step >= 0 && step < 4) return row.waves[static_cast<std::size_t>(step)];
        // In the band 6 to 10, step 4 gives the boss at level 10 but an empty cell at level 8.
        if (step == 4 && level == row.last) return row.finale;
        return kNone;
    };
    for (const LevelRow& row : kLevels)
        if (level >= row.first && level <= row.last) return pick(row);
    return kNone;
}

void EnemyController::OnCreated() {
    Manage = game::Manage::Instance;
}

void EnemyController::OnFirstFrame() {
    Level = 0;
    plat::Object* player = world().find("Player");
    Player = player ? player->handle() : plat::ObjectHandle{};
    // A Win left set would make OnFrame return at once and no wave would ever start.
    if (game::Manage* m = Manage.get()) m->Win = false;
    // Targets must already have its size here, since nothing is appended: 17 elements hold all
    // sixteen positions, and a shorter list ends the loop early.
    for (std::int32_t n = 1; n <= 16 && inRange(Targets, n); ++n) {
        plat::Object* t = world().find("Targer-position-" + std::to_string(n));
        Targets[static_cast<std::size_t>(n)] = t ? t->handle() : plat::ObjectHandle{};
    }
}

void EnemyController::OnFrame() {
    game::Manage* m = Manage.get();
    if (!m || !Player.alive() || m->Win) return;
    if (Balloon) {
        // Twenty releases at least 0.25 seconds apart take five seconds or more, and EndLevel then
        // waits another eight.
        if (Count < 20) {
            BallonsTimer += world().time().dt;
            if (BallonsTimer >= 0.25f) {
                newBalloon();
                // Counts releases tried, so the wave still ends if newBalloon creates nothing.
                Count += 1;
                BallonsTimer = 0.0f; // the time beyond a quarter second is dropped
            }
        } else if (!Once) {
            // Without Once, a new routine would start on every frame until the first one set Win.
            StartRoutine(EndLevel());
            Once = true;
        }
    } else if (m->Enemy <= 0) {
        newEnemy();
    }
}

void EnemyController::newEnemy() {
    game::Manage* m = Manage.get();
    if (!m) return;
    // The win comes on a later call than the last wave, so it waits until the Enemy count has
    // dropped again. After a loss this branch does nothing.
    if (Level > 4) {
        if (!m->Lose && !m->Win && !Once) {
            m->SaveLevel();
            m->SaveScore();
            m->Win = true;
            Once = true;
        }
        return;
    }
    // Two different levels meet here: m->Level is the game level, while the member Level is the
    // wave step.
    const WaveCell& cell = waveCell(m->Level, Level);
    std::int32_t made = 0;
    for (const Opponent& o : cell.entries())
        if (newOpponent(o)) made += 1;
    // Only opponents really created are counted. If none were, the count stays at zero or below
    // and the next frame moves on to the next step.
    m->Enemy += made;
    // Skips the remaining steps. On level 1, step 2 is the last: Level becomes 5, then 6 below,
    // and the next call takes the winning branch.
    if (cell.last) Level = 5;
    if (cell.balloonWave) Balloon = true;
    Level += 1;
}

bool EnemyController::newOpponent(const Opponent& o) {
    plat::Random& dice = world().random();
    // Every draw is made even where the scene is short, so the draws of the rest stay the same.
    const std::int32_t n = dice.intIn(o.first, o.last + 1);
    const bool known = inRange(Targets, n);
    if (known) Target = Targets[static_cast<std::size_t>(n)];
    const int group = o.group();
    // Only groups 2 to 4 draw a slot, from 0 to 3; group 1 uses no draw, which matters to the
    // random sequence.
    const std::int32_t slot = group > 1 ? dice.intIn(0, 4) : (o.from == From::Boss ? 1 : 0);

    const std::vector<plat::TemplateRef>& pool = o.from == From::Boss ? Boss : Enemy;
    // When n is outside Targets, Target still holds an earlier position, so it must not be used
    // here.
    plat::Object* place = known ? Target.get() : nullptr;
    if (!place || !inRange(pool, o.index)) return false;
    const plat::Vec3 p = place->position();
    plat::ObjectHandle made = world().create(pool[static_cast<std::size_t>(o.index)], {p.x, p.y, 0.0f});
    if (!made) return false;

    std::vector<plat::ObjectHandle>& out = group == 2   ? OutPut2
                                           : group == 3 ? OutPut3
                                           : group == 4 ? OutPut4
                                                        : OutPut1;
    // A later opponent can replace this reference without affecting the object. If the list is too
    // short only the reference is lost, and the opponent still counts as made.
    if (inRange(out, slot)) out[static_cast<std::size_t>(slot)] = made;
    return true;
}

void EnemyController::newBalloon() {
    // All three values are drawn before the index is checked, so a short Balloons list doesn't
    // shift later draws. Balloons are not added to the Enemy count.
    plat::Random& dice = world().random();
    const std::int32_t i = dice.intIn(0, 3);
    const float x = dice.realIn(0.0f, 7.0f);
    const float y = dice.realIn(-8.0f, -7.0f);
    if (inRange(Balloons, i)) world().create(Balloons[static_cast<std::size_t>(i)], {x, y, 0.0f});
}

plat::Routine EnemyController::EndLevel() {
    co_await plat::Wait{8.0};
    // Manage is fetched only after the wait, because it may have gone, or the level been lost or
    // won, in the meantime.
    game::Manage* m = Manage.get();
    if (!m || m->Lose || m->Win) co_return;
    m->SaveScore();
    m->SaveLevel();
    m->Win = true;
}

void EnemyController::exposeFields() {
    using plat::exposeField;
    exposeField("EnemyController", "Level", &EnemyController::Level);
    exposeField("EnemyController", "Balloon", &EnemyController::Balloon);
    exposeField("EnemyController", "Count", &EnemyController::Count);
    exposeField("EnemyController", "BallonsTimer", &EnemyController::BallonsTimer);
    exposeField("EnemyController", "Once", &EnemyController::Once);
}

} // namespace game
