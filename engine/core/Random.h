#pragma once
// The engine's one random generator.
#include <cstdint>
#include <random>

namespace orc {

/// Seedable generator with the two draws the game uses.
class Random {
public:
    explicit Random(uint32_t seed = 1) : gen_(seed) {}
    void seed(uint32_t s) { gen_.seed(s); }
    /// A float between a and b, both included, in either order.
    float range(float a, float b) {
        const double u = static_cast<double>(gen_()) / static_cast<double>(std::mt19937::max());
        return static_cast<float>(a + (static_cast<double>(b) - a) * u);
    }
    /// A whole number from `low` (included) to `high` (excluded); `low` when the range is empty.
    int32_t range(int32_t low, int32_t high) {
        if (high <= low) return low;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low);
        return static_cast<int32_t>(low + static_cast<int64_t>(gen_() % span));
    }

private:
    std::mt19937 gen_;
};

} // namespace orc
