// The few letters the game writes in the field, as strokes.
#include "scenes/OpponentArtKit.h"

namespace game::art::kit {

namespace {

// Strokes of the few letters the game writes in the field, in a cell 0.6 wide and 1 high.
std::vector<std::vector<Vec2>> glyph(char c) {
    switch (c) {
    case 'H':
        return {{{0, 0}, {0, 1}}, {{0.6f, 0}, {0.6f, 1}}, {{0, 0.5f}, {0.6f, 0.5f}}};
    case 'E':
        return {{{0.58f, 1}, {0, 1}, {0, 0}, {0.58f, 0}}, {{0, 0.52f}, {0.45f, 0.52f}}};
    case 'A':
        return {{{0, 0}, {0.3f, 1}, {0.6f, 0}}, {{0.12f, 0.38f}, {0.48f, 0.38f}}};
    case 'D':
        return {{{0, 0}, {0, 1}, {0.3f, 1}, {0.56f, 0.76f}, {0.56f, 0.24f}, {0.3f, 0}, {0, 0}}};
    case 'S':
        return {{{0.58f, 0.84f},
                 {0.44f, 1},
                 {0.15f, 1},
                 {0.02f, 0.84f},
                 {0.08f, 0.6f},
                 {0.52f, 0.42f},
                 {0.6f, 0.18f},
                 {0.45f, 0},
                 {0.14f, 0},
                 {0, 0.16f}}};
    case 'O':
        return {{{0.2f, 0},
                 {0.4f, 0},
                 {0.6f, 0.22f},
                 {0.6f, 0.78f},
                 {0.4f, 1},
                 {0.2f, 1},
                 {0, 0.78f},
                 {0, 0.22f},
                 {0.2f, 0}}};
    case 'T':
        return {{{0, 1}, {0.6f, 1}}, {{0.3f, 1}, {0.3f, 0}}};
    case '!':
        return {{{0.08f, 1}, {0.08f, 0.34f}}, {{0.08f, 0.02f}, {0.08f, 0.0f}}};
    default:
        return {};
    }
}

float advanceOf(char c) {
    if (c == ' ') return 0.45f;
    if (c == '!') return 0.3f;
    return 0.85f;
}

} // namespace

void letters(plat::ShapeRenderer& r, std::string_view text, Vec2 centre, float height, Color fill,
             Color outline) {
    float width = 0.0f;
    for (char c : text)
        width += advanceOf(c);
    width -= 0.25f;
    const Vec2 origin = centre - Vec2{width * 0.5f, 0.5f} * height;
    for (int layer = 0; layer < 2; ++layer) {
        float x = 0.0f;
        for (char c : text) {
            for (const auto& line : glyph(c)) {
                std::vector<Vec2> pts;
                for (Vec2 p : line)
                    pts.push_back(origin + Vec2{x + p.x, p.y} * height);
                strokes(r, pts, height * (layer == 0 ? 0.19f : 0.1f), layer == 0 ? outline : fill);
            }
            x += advanceOf(c);
        }
    }
}

} // namespace game::art::kit
