// The built-in shapes: closed, unit-sized, and wound so that their outsides face out.
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include "engine/render/ModelLibrary.h"

namespace orc {
namespace {

TEST(MeshBuilder, EveryTriangleWindsCounterClockwiseSeenFromOutside) {
    for (const char* name : {"cube", "sphere", "cylinder", "cone", "plane", "quad"}) {
        auto m = buildPrimitive(name);
        ASSERT_TRUE(m) << name;
        ASSERT_EQ(m->indices.size() % 3, 0u) << name;
        int degenerate = 0; // triangles without area are wasted work
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            // at() throws on an index past the vertices, so a bad index fails the test instead of
            // reading stray memory.
            const MeshVertex& a = m->vertices.at(m->indices[i]);
            const MeshVertex& b = m->vertices.at(m->indices[i + 1]);
            const MeshVertex& c = m->vertices.at(m->indices[i + 2]);
            // The cross product points to the side from which a, b, c run counter-clockwise:
            // (0,0,0), (1,0,0), (0,1,0) give (0,0,1). Its length is twice the area, so near zero
            // means no area.
            const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(face) < 1e-7f) {
                ++degenerate;
                continue;
            }
            // The sum is not divided by three, since only the sign of the dot product below
            // matters.
            const Vec3 avgNormal = a.normal + b.normal + c.normal;
            EXPECT_GT(glm::dot(face, avgNormal), 0.0f) << name << " triangle " << i / 3;
        }
        EXPECT_EQ(degenerate, 0) << name;
        for (const MeshVertex& v : m->vertices) {
            EXPECT_LE(glm::length(v.normal), 1.0001f) << name;
            // Half a unit each way from the origin, with a little room for rounding.
            for (int k = 0; k < 3; ++k) EXPECT_LE(std::abs(v.position[k]), 0.5001f) << name;
        }
    }
    // A name that is no built-in shape gives an empty result.
    EXPECT_FALSE(buildPrimitive("capsule"));
}

TEST(ModelFile, PartsAreReadAndAMistakeIsNamedWithItsPlace) {
    std::string error;
    auto ok = parseModel(R"({"parts": [{"mesh": "cylinder", "position": [0, 1, 0], "scale": [1, 2, 1]},
                                       {"mesh": "cone", "color": [1, 0, 0]}]})",
                         "models/tower.json", error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(ok->size(), 2u);
    EXPECT_FALSE((*ok)[0].ownColor);
    EXPECT_TRUE((*ok)[1].ownColor);
    // The colour was given as three numbers, so alpha falls back to 1.
    EXPECT_FLOAT_EQ((*ok)[1].color.a, 1.0f);
    // glm matrices are indexed by column first: column 3 holds the position, and without a
    // rotation [1][1] is the scale along y.
    EXPECT_FLOAT_EQ((*ok)[0].local[3][1], 1.0f);
    EXPECT_FLOAT_EQ((*ok)[0].local[1][1], 2.0f);

    struct Case {
        const char* text;
        const char* message;
    };
    const Case bad[] = {
        {"[1, 2]", "models/x.json: expected an object with a \"parts\" array"},
        {R"({"parts": [{"mesh": "cube"}, {"mesh": "teapot"}]})", "models/x.json: parts[1]: unknown shape \"teapot\""},
        {R"({"parts": [{"position": [0, 0, 0]}]})", "models/x.json: parts[0]: needs a \"mesh\" name"},
        {R"({"parts": [{"mesh": "cube", "scale": [1, 2]}]})",
         "models/x.json: parts[0]: position, rotation and scale take three numbers"},
    };
    for (const Case& k : bad) {
        // Cleared each round so that a message left from the case before cannot pass for this one.
        error.clear();
        EXPECT_FALSE(parseModel(k.text, "models/x.json", error)) << k.text;
        EXPECT_EQ(error, k.message);
    }
}

TEST(ModelFile, ANameThatIsAPathIsNeverRead) {
    ModelLibrary lib(ORCADE_FIXTURES);
    std::string error;
    EXPECT_EQ(lib.find("../scenes/x", error), nullptr);
    EXPECT_NE(error.find("unknown mesh"), std::string::npos);
    // The same name is asked for again with an empty message, so any text found afterwards would
    // come from the second call.
    error.clear();
    EXPECT_EQ(lib.find("../scenes/x", error), nullptr);
    EXPECT_TRUE(error.empty()) << "a failed name is reported once";
}

} // namespace
} // namespace orc
