// Which layers a camera draws.
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace orc {
namespace {

// Bit n of the mask stands for layer n: 1 << 5 draws layer 5 and not 4, and INT32_MIN draws only
// 31. Layers -1 and 32 have no bit and stay undrawn even with every bit set.
TEST(CullingMask, ABitPerLayerDecides) {
    struct Case {
        int32_t mask;
        int layer;
        bool drawn;
    };
    const Case cases[] = {
        {-1, 0, true},         {-1, 31, true},     {0, 0, false},         {1, 0, true},         {1, 1, false},
        {1 << 5, 5, true},     {1 << 5, 4, false}, {~(1 << 2), 2, false}, {~(1 << 2), 3, true}, {INT32_MIN, 31, true},
        {INT32_MIN, 0, false}, {-1, 32, false},    {-1, -1, false},
    };
    for (const Case& k : cases) {
        Camera c;
        c.cullingMask = k.mask;
        EXPECT_EQ(c.drawsLayer(k.layer), k.drawn) << "mask " << k.mask << " layer " << k.layer;
    }
}

} // namespace
} // namespace orc
