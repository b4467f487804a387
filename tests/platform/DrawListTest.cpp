// Covers DrawList's pieces: what the list refers to and what it draws itself, flattened, walked in
// part, dropped from the front and made its own.
#include "platform/DrawList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using plat::Vec2;

plat::Vertex corner(float x, std::uint8_t tag) {
    return {x, 0.0f, 0.0f, 0.0f, tag, 0, 0, 255};
}

// Kept triangles, indexed from their own first vertex, as a drawer holds them.
struct Kept {
    std::vector<plat::Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

Kept kept(std::uint8_t tag, int triangles) {
    Kept k;
    for (int t = 0; t < triangles; ++t) {
        for (int c = 0; c < 3; ++c)
            k.vertices.push_back(corner(static_cast<float>(c), static_cast<std::uint8_t>(tag + t)));
        for (std::uint32_t c = 0; c < 3; ++c)
            k.indices.push_back(static_cast<std::uint32_t>(t) * 3 + c);
    }
    return k;
}

// The same triangles drawn into one list, own ones and copies of the kept alike, as the flat list
// must come out: the parts given in turn, with a mark taken before each.
struct Fixture {
    Kept a = kept(10, 2), b = kept(20, 1);
    plat::DrawList list, flat;
    std::vector<plat::DrawList::Mark> marks;

    void own(std::uint8_t tag) {
        for (plat::DrawList* l : {&list, &flat}) {
            const std::uint32_t i = l->addVertex({0, 0}, {0, 0}, {tag, 0, 0, 255});
            l->addVertex({1, 0}, {0, 0}, {tag, 0, 0, 255});
            l->addVertex({1, 1}, {0, 0}, {tag, 0, 0, 255});
            l->addTriangle(i, i + 1, i + 2);
        }
    }
    void refer(const Kept& k) {
        list.refer(k.vertices, k.indices);
        const std::uint32_t base = flat.nextIndex();
        flat.vertices.insert(flat.vertices.end(), k.vertices.begin(), k.vertices.end());
        for (std::uint32_t i : k.indices)
            flat.indices.push_back(i + base);
    }
    // Own, kept, own twice, kept, kept again (the same triangles twice), own.
    Fixture() {
        const auto step = [&](auto part) {
            marks.push_back(list.mark());
            part();
        };
        step([&] { own(1); });
        step([&] { refer(a); });
        step([&] { own(2); });
        step([&] { own(3); });
        step([&] { refer(b); });
        step([&] { refer(a); });
        step([&] { own(4); });
    }
};

bool sameTriangles(const plat::DrawList& a, const plat::DrawList& b) {
    return a.indices == b.indices && a.vertices.size() == b.vertices.size() &&
           std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(plat::Vertex)) == 0;
}

TEST(DrawList, PiecesFlattenToTheTrianglesTheyStandFor) {
    Fixture f;
    EXPECT_EQ(f.list.vertexCount(), f.flat.vertices.size());
    EXPECT_EQ(f.list.indexCount(), f.flat.indices.size());
    EXPECT_EQ(f.list.triangleCount(), f.flat.triangleCount());
    EXPECT_LT(f.list.vertices.size(), f.flat.vertices.size()); // the kept ones are not copied
    EXPECT_EQ(f.list.pieceCount(), 6u);                        // own 2 and 3 are one run
    EXPECT_TRUE(sameTriangles(f.list.flattened(), f.flat));

    // Walked from any index to any other, the pieces give those indices of the flat list, and
    // their vertices where the flat list has them.
    const std::size_t n = f.flat.indices.size();
    for (std::size_t from = 0; from <= n; ++from)
        for (std::size_t to = from; to <= n; ++to) {
            std::vector<std::uint32_t> walked;
            f.list.forEachPiece(from, to, [&](const plat::DrawPiece& p) {
                for (std::uint32_t i : p.indexSpan()) {
                    ASSERT_GE(i, p.firstVertex);
                    ASSERT_LT(i, p.endVertex);
                    const auto flatIndex = static_cast<std::uint32_t>(i + p.toFlat());
                    ASSERT_EQ(std::memcmp(&p.vertices[i], &f.flat.vertices[flatIndex], sizeof(plat::Vertex)),
                              0);
                    walked.push_back(flatIndex);
                }
            });
            const std::vector<std::uint32_t> want(f.flat.indices.begin() + static_cast<std::ptrdiff_t>(from),
                                                  f.flat.indices.begin() + static_cast<std::ptrdiff_t>(to));
            ASSERT_EQ(walked, want) << "from " << from << " to " << to;
        }

    // Made its own, it is the flat list, and goes on from there as any list does.
    f.list.ownEverything();
    EXPECT_TRUE(sameTriangles(f.list, f.flat));
    EXPECT_EQ(f.list.pieceCount(), 1u);
    f.own(5);
    EXPECT_TRUE(sameTriangles(f.list, f.flat));
    EXPECT_TRUE(sameTriangles(f.list.flattened(), f.flat));

    f.list.clear();
    EXPECT_TRUE(f.list.empty());
    EXPECT_EQ(f.list.pieceCount(), 0u);
}

// Dropping what an item hides, at the start of each part in turn (an own run cut in two where the
// mark falls inside it, kept pieces before it let go), and a piece ended there first or not: what
// is left is the flat list's rest, moved down, with the still prefix moved to match.
TEST(DrawList, DroppingBeforeAMarkLeavesTheRestOfTheFlatList) {
    const std::size_t parts = Fixture().marks.size();
    for (std::size_t m = 0; m < parts; ++m)
        for (bool endedThere : {false, true}) {
            Fixture f;
            const plat::DrawList::Mark at = f.marks[m];
            const std::string what = "part " + std::to_string(m) + (endedThere ? ", ended there" : "");
            if (endedThere) f.list.endPieceAt(at);
            f.list.stillIndices = f.list.indexCount() - 3; // all but the last own triangle
            f.list.stillVertices = f.list.vertexCount() - 3;
            f.list.dropBefore(at);

            plat::DrawList want;
            want.vertices.assign(f.flat.vertices.begin() + static_cast<std::ptrdiff_t>(at.flatVertex),
                                 f.flat.vertices.end());
            for (std::size_t i = at.flatIndex; i < f.flat.indices.size(); ++i)
                want.indices.push_back(f.flat.indices[i] - static_cast<std::uint32_t>(at.flatVertex));
            EXPECT_TRUE(sameTriangles(f.list.flattened(), want)) << what;
            EXPECT_EQ(f.list.indexCount(), want.indices.size()) << what;
            EXPECT_EQ(f.list.stillIndices, want.indices.size() - 3) << what;
            EXPECT_EQ(f.list.stillVertices, want.vertices.size() - 3) << what;
            // Drawing on after the drop adds to the end, as in the flat list.
            f.own(7);
            const std::uint32_t i = want.addVertex({0, 0}, {0, 0}, {7, 0, 0, 255});
            want.addVertex({1, 0}, {0, 0}, {7, 0, 0, 255});
            want.addVertex({1, 1}, {0, 0}, {7, 0, 0, 255});
            want.addTriangle(i, i + 1, i + 2);
            EXPECT_TRUE(sameTriangles(f.list.flattened(), want)) << what;
        }
}

} // namespace
