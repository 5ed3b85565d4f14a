// The bot costs no heap allocation in a steady frame: its look, its choice of goal, its ways and
// its steering reuse the room of the frames before. Counted by replacing the program's
// allocation functions with ones that count while asked to.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/autoplay/Autoplay.h"
#include "app/autoplay/Skill.h"
#include "engine/core/Runtime.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<uint64_t> allocations{0};

void* allocate(std::size_t n, std::size_t align) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (n == 0) n = 1;
    void* p =
        align > alignof(std::max_align_t) ? std::aligned_alloc(align, (n + align - 1) / align * align) : std::malloc(n);
    if (!p) throw std::bad_alloc();
    return p;
}

void* allocateOrNull(std::size_t n, std::size_t align) noexcept {
    try {
        return allocate(n, align);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

// Every form, so that no allocation of the program meets a freeing function of another family.
// (The compiler sees these pairs inlined and takes malloc and free for a mismatch with new.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) { return allocate(n, 0); }
void* operator new[](std::size_t n) { return allocate(n, 0); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocateOrNull(n, 0); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocateOrNull(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return allocate(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocate(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateOrNull(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateOrNull(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace orc::test {
namespace {

/// The bot's allocations in the steady frames (no object or component made, switched or
/// removed) of frames 600..2400 of two levels of the game, both skills; the frame that ends a
/// run and reports it is not one.
TEST(BotAllocations, NoneInASteadyFrame) {
    for (const char* scene : {"22", "Survival1"})
        for (const char* skill : {"skilled", "novice"}) {
            RuntimeConfig cfg;
            cfg.dataDir = ORCADE_DATA_DIR;
            cfg.seed = 3;
            Runtime rt(cfg);
            rt.onLog = [](const std::string&) {};
            ASSERT_FALSE(rt.loadSceneNow(scene));
            Autoplay bot(*autoplay::skillNamed(skill), 3);
            uint64_t steady = 0, made = 0;
            for (int frame = 0; frame < 2400; ++frame) {
                const uint64_t changes = rt.tree().changes();
                const uint64_t before = allocations.load();
                const bool measured = frame >= 600;
                counting = measured;
                bot.beforeFrame(rt);
                counting = false;
                rt.frame(1.0 / 60.0);
                counting = measured;
                const bool ended = bot.afterFrame(rt).has_value(); // the run's result line: made once
                counting = false;
                if (measured && !ended && rt.tree().changes() == changes) {
                    ++steady;
                    made += allocations.load() - before;
                }
            }
            EXPECT_GT(steady, 100u) << scene << " " << skill;
            EXPECT_EQ(made, 0u) << scene << " " << skill << ": allocations in " << steady << " steady frames";
        }
}

} // namespace
} // namespace orc::test
