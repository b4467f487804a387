#pragma once

#include "platform/Animator.h"
#include "platform/Handle.h"
#include "platform/Shapes.h"

#include "Script/Core/Enemy.h"

namespace plat {
class Object;
class World;
} // namespace plat

// The opponents' looks: enemy archers, bosses, the stands they ride, and what they shoot, drop and
// leave behind. Every figure faces left, toward the player, lit from the upper left. The caller makes
// each object and adds its behaviours, bodies and colliders; these add only shapes, named children,
// particle settings and the animators that pose them.
namespace game::art {

inline constexpr int kEnemyLevels = game::kEnemyLevels; // difficulty 1 to 4
inline constexpr int kBossKinds = 4;                    // 0 to 3, each bigger and tougher than the last
inline constexpr int kBalloonColours = 3;               // 0 red, 1 blue, 2 yellow

// An enemy archer's origin is the centre of its hit zones, which its class sets; the figures are
// drawn to match.
inline constexpr float kEnemyHeadLine = game::Enemy::kHeadLine;
inline constexpr float kEnemyLowLine = game::Enemy::kLowLine;

// What a dressed opponent offers its caller. Handles are null where the figure has no such part.
struct OpponentParts {
    plat::ObjectHandle bowPivot;   // "BowRotate", at the front shoulder: turned to the aim (archers)
    plat::ObjectHandle bow;        // "Bow": the raised bow with both arms, hidden (archers)
    plat::ObjectHandle shootPoint; // "Shootpoint": where new arrows start, at the drawn arrow's middle
    plat::ObjectHandle fire;       // "Fire": the flame on the drawn arrow (fire archers)
    plat::ObjectHandle healthBar;  // "HealthBar", hidden
    plat::ObjectHandle healthFill; // "HealthFill": scale its x to the health left, from its left end
    float feet = 0.0f;             // local height of the soles
    float top = 0.0f;              // local height of the top of the headgear
    float headLine = 0.0f;         // strikes at or above this local height hit the head
    float width = 0.0f;            // how wide the figure stands, for its collider
};

// ---- Archers and bosses --------------------------------------------------------------------------

// An enemy archer of difficulty `level` (1 poacher, 2 ranger, 3 soldier, 4 fire archer; others are
// clamped). Adds an animator for the "Enemy" codes to `enemy` and one for the "Bow" codes to the bow.
// Figure parts: "Figure" (all of it), "Body", "Head", "LegFront", "LegBack", "BowArm" holding
// "HeldBow" at rest, "DrawArm". While drawing, the figure's arms give way to the bow's own.
OpponentParts dressEnemy(plat::World& w, plat::Object& enemy, int level);
// A boss of `kind` (0 bandit chief, 1 knight, 2 giant, 3 flame warlord; others are clamped), with
// the archer's parts plus "Aim", its raised bow and arms, shown only while drawing. `drawSeconds` is
// its time from the start of a draw to the release, so the string lets go on time.
OpponentParts dressBoss(plat::World& w, plat::Object& boss, int kind, float drawSeconds);

// The raised bow of an archer, its local -x axis the aim and the shoulder on the origin: "AimArm"
// (the bow arm and hand), the limbs, "StringTop" and "StringBottom", "NockedArrow" and "PullArm"
// (the drawing hand). Fire archers' arrows get a "Fire" flame at the tip.
void dressEnemyBow(plat::World& w, plat::Object& bow, int level);

// The falling bodies left at death: the figure without its bow, limp and out cold, with the same
// origin as the live one so it falls from where the opponent stood.
void dressFallenEnemy(plat::World& w, plat::Object& body, int level);
void dressFallenBoss(plat::World& w, plat::Object& body, int kind);

// Clips of the "Enemy" codes: 0 rest, 1 drawing, 2 hit in the body, 3 hit low, 4 hit in the head,
// 5 cheering once the player has lost; and of the bow's "Bow" codes: 0 drawn, 1 released.
plat::ClipPtr enemyIdle();
plat::ClipPtr enemyDrawing();
plat::ClipPtr enemyHitBody();
plat::ClipPtr enemyHitLow();
plat::ClipPtr enemyHitHead();
plat::ClipPtr enemyCheer();
plat::ClipPtr enemyBowDrawn();
plat::ClipPtr enemyBowReleased();
// The boss's codes: 0 rest, 1 drawing (released after `drawSeconds`), 2 hit.
plat::ClipPtr bossIdle();
plat::ClipPtr bossDrawing(float drawSeconds);
plat::ClipPtr bossHit();

// ---- Stands --------------------------------------------------------------------------------------

// A floating platform: a wooden deck or a stone slab on a lump of rock. Its origin is the middle of
// the deck's top. It grows in from nothing to kStandFullScale, where it is kStandWidth across.
enum class StandKind { Wood, Stone };
inline constexpr float kStandFullScale = 0.6f;
inline constexpr float kStandWidth = 1.6f;
void dressStand(plat::World& w, plat::Object& stand, StandKind kind);

struct Area {
    plat::Vec2 centre;
    plat::Vec2 size;
};
// The deck, in the stand's local units, for its box collider.
Area standDeck(StandKind kind);
// Places `rider`, a child of a stand, with its soles on the deck and at its own size once the stand
// has grown to full scale. `feet` is the rider's OpponentParts::feet.
void seatOnStand(plat::Object& rider, float feet);

// ---- Arrows --------------------------------------------------------------------------------------

// Enemy arrows point along local x, about 1 unit long, centred on the origin, like the player's but
// darker. The fire arrow's flame is its "Fire" child, which it returns.
void dressEnemyArrow(plat::Object& arrow);
void dressBossArrow(plat::Object& arrow);
plat::ObjectHandle dressFireArrow(plat::World& w, plat::Object& arrow);
// An arrow turned away by the shield, with a glint of the shield on it.
void dressDeflectedArrow(plat::Object& arrow);

// ---- Health bars ---------------------------------------------------------------------------------

struct HealthBarParts {
    plat::ObjectHandle bar;  // "HealthBar", hidden
    plat::ObjectHandle fill; // "HealthFill", drawn from its left end
};
// A bar over an opponent, `width` across at `at` in the owner's local units.
HealthBarParts dressHealthBar(plat::World& w, plat::Object& owner, plat::Vec2 at, float width, bool boss);

// ---- Pickups and markers -------------------------------------------------------------------------

inline constexpr float kBalloonRadius = 0.4f;
inline constexpr float kCoinRadius = 0.2f;
// A bonus balloon of `colour` (clamped), its middle on the origin, swaying on its string.
void dressBalloon(plat::World& w, plat::Object& balloon, int colour);
// A gold coin that spins.
void dressCoin(plat::World& w, plat::Object& coin);
// "HEAD SHOT!" on a burst star: pops up, rises and fades away within a second, its lowest point
// always more than `clearance` above the marker's origin. A marker is made 0.6 over the opponent's
// origin; these clearances keep the badge over the health bar of every archer and every boss.
void dressHeadShotMarker(plat::World& w, plat::Object& marker, float clearance);
inline constexpr float kHeadShotMarkerSeconds = 1.0f;
inline constexpr float kArcherHeadShotClearance = 0.8f;
inline constexpr float kBossHeadShotClearance = 1.3f;

// ---- Effects -------------------------------------------------------------------------------------

// A flame pointing along local +y, `size` about its height, flickering.
void dressFlame(plat::World& w, plat::Object& flame, float size);
// One-off sprays, set on the object's particle burst (the fire burst uses two), added where it
// has none.
void dressBloodBurst(plat::Object& effect);
void dressFireBurst(plat::Object& effect);
void dressBalloonPop(plat::Object& effect, int colour);
// The dust that hides a stand appearing or going.
void dressStandPuff(plat::Object& effect);

} // namespace game::art
