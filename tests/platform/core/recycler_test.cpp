// Storage of destroyed scene objects and components is reused by the next ones made.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/core/recycler.hpp"
#include "platform/core/world.hpp"

namespace {

struct Small : eng::Component {
    int value = 0;
};
struct Big : eng::Component {
    char bytes[700] = {};
};

TEST(Recycler, ABlockGivenBackIsTheNextOneTakenOfItsSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer every block goes back to the heap";
#endif
    // Sizes within one step share blocks; past the largest size the heap serves them.
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{24}, std::size_t{2048}}) {
        void* a = eng::recycler::take(bytes);
        eng::recycler::give(a, bytes);
        void* b = eng::recycler::take(bytes);
        EXPECT_EQ(a, b) << bytes;
        eng::recycler::give(b, bytes);
    }
}

TEST(Recycler, BlocksTakenFromFreshStorageAreSeparateAndAligned) {
    // Enough of each size to run dry several times over; every block is filled whole, then
    // checked, so blocks that overlapped would show in each other's bytes.
    for (const std::size_t bytes :
         {std::size_t{8}, std::size_t{40}, std::size_t{2000}, std::size_t{9000}}) {
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 300; ++i) {
            auto* p = static_cast<unsigned char*>(eng::recycler::take(bytes));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
            std::memset(p, i & 0xff, bytes);
            blocks.push_back(p);
        }
        for (std::size_t i = 0; i < blocks.size(); ++i)
            for (std::size_t b = 0; b < bytes; ++b)
                ASSERT_EQ(blocks[i][b], i & 0xff) << bytes << " bytes, block " << i;
        for (unsigned char* p : blocks)
            eng::recycler::give(p, bytes);
    }
}

TEST(Recycler, AnObjectMadeAfterOneIsDestroyedReusesItsStorage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer every block goes back to the heap";
#endif
    eng::World world;
    auto make = [&world] {
        eng::GameObject& o = world.createObject("shot");
        // The object, its components and its list of children (one block each; the list of
        // components grows through blocks of two sizes, so its last one may be the other).
        std::set<const void*> blocks{&o, &o.addComponent<Small>(), &o.addComponent<Big>()};
        blocks.insert(&world.createObject("trail", &o.transform()));
        blocks.insert(o.transform().children().data());
        return std::pair{&o, blocks};
    };
    auto [first, before] = make();
    world.destroy(*first);
    world.step(1.0 / 60); // the destruction takes effect at the end of the frame
    auto [second, after] = make();
    EXPECT_EQ(before, after);
    (void)second;
}

} // namespace
