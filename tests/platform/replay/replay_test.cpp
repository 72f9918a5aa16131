// A replay gives back every frame's input and step bit for bit, whatever changed between
// frames, and keeps the store it started on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/replay/replay.hpp"
#include "platform/store/memory_store.hpp"

namespace {

// Sets just the four fields that expectSame compares; whatever else a Touch holds keeps its
// default. A finger that stays put passes {} as its delta.
eng::Touch touch(int id, eng::TouchPhase phase, eng::Vec2 at, eng::Vec2 delta) {
    eng::Touch t;
    t.fingerId = id;
    t.phase = phase;
    t.position = at;
    t.deltaPosition = delta;
    return t;
}

// The three arguments of one addFrame call, kept so that the reader's output can be checked
// against them. A default Frame is an idle one at 60 steps a second.
struct Frame {
    eng::Input input;
    double step = 1.0 / 60.0;
    bool left = false;
};

// Comparing bytes tells -0.0f from 0.0f and lets a NaN equal itself, neither of which == on floats
// would do.
bool sameBits(const void* a, const void* b, std::size_t n) {
    return std::memcmp(a, b, n) == 0;
}

void expectSame(const eng::Input& got, const eng::Input& want, std::size_t frame) {
    EXPECT_EQ(got.screenWidth, want.screenWidth) << frame;
    EXPECT_EQ(got.screenHeight, want.screenHeight) << frame;
    EXPECT_TRUE(sameBits(&got.pointerDelta, &want.pointerDelta, sizeof(eng::Vec2))) << frame;
    EXPECT_TRUE(sameBits(&got.controls.steer, &want.controls.steer, sizeof(eng::Vec2))) << frame;
    EXPECT_EQ(got.controls.held, want.controls.held) << frame;
    EXPECT_EQ(got.controls.pressed, want.controls.pressed) << frame;
    EXPECT_EQ(got.controls.device, want.controls.device) << frame;
    // The loop indexes both lists with one i, so unequal sizes must stop here. ASSERT returns from
    // this helper only; the calling test goes on with the next frame.
    ASSERT_EQ(got.touches.size(), want.touches.size()) << frame;
    for (std::size_t i = 0; i < got.touches.size(); ++i) {
        const eng::Touch &g = got.touches[i], &w = want.touches[i];
        EXPECT_EQ(g.fingerId, w.fingerId) << frame;
        EXPECT_EQ(g.phase, w.phase) << frame;
        EXPECT_TRUE(sameBits(&g.position, &w.position, sizeof(eng::Vec2))) << frame;
        EXPECT_TRUE(sameBits(&g.deltaPosition, &w.deltaPosition, sizeof(eng::Vec2))) << frame;
    }
}

TEST(Replay, GivesBackEveryFrameBitForBit) {
    using P = eng::TouchPhase;
    std::vector<Frame> frames(3); // nothing: the first frames repeat
    Frame f;
    // A finger goes down, moves by what its positions say, then by a movement of its own.
    f.input.touches = {touch(0, P::Began, {10.5f, 20.25f}, {})};
    // push_back copies f, so f can go on being edited: each later frame is the one before it plus
    // the fields assigned in between.
    frames.push_back(f);
    // This delta is exactly the difference of the two positions, about (2.6, -0.55), so it follows
    // from them. The next frame moves by about (0.9, -0.7) but says (0.3, -0.1), which no position
    // gives back.
    f.input.touches = {
        touch(0, P::Moved, {13.1f, 19.7f}, eng::Vec2{13.1f, 19.7f} - eng::Vec2{10.5f, 20.25f})};
    f.input.pointerDelta = f.input.touches[0].deltaPosition;
    frames.push_back(f);
    f.input.touches = {touch(0, P::Moved, {14.0f, 19.0f}, {0.3f, -0.1f})};
    f.input.pointerDelta = {7.0f, 8.0f};
    frames.push_back(f);
    // A second finger, a held first one; the screen turns, the step changes, the player leaves.
    f.input.touches = {touch(0, P::Stationary, {14.0f, 19.0f}, {}),
                       touch(1, P::Began, {500.0f, 90.0f}, {})};
    f.input.pointerDelta = {};
    f.input.screenWidth = 1920;
    f.input.screenHeight = 1080;
    f.step = 0.031;
    // Left is true for a single frame. The frame after it differs in that flag alone, and the one
    // after that is a plain repeat.
    f.left = true;
    frames.push_back(f);
    f.left = false;
    frames.push_back(f);
    frames.push_back(f);
    // Keys and a pad: the stick, a press, a hold.
    using C = eng::Controls;
    f.input.controls.steer = {0.6f, -0.8f};
    f.input.controls.device = eng::InputDevice::Pad;
    f.input.controls.pressed = C::bit(eng::Control::PowerUp);
    f.input.controls.held = C::bit(eng::Control::PowerUp) | C::bit(eng::Control::Left);
    frames.push_back(f);
    // The press lasts one frame while held stays set, so the two masks have to be recorded apart.
    f.input.controls.pressed = 0;
    frames.push_back(f);
    f.input.controls = {};
    f.input.touches = {touch(0, P::Ended, {14.0f, 19.0f}, {}),
                       touch(1, P::Canceled, {500.0f, 90.0f}, {})};
    frames.push_back(f);
    f.input.touches.clear();
    frames.push_back(f);
    frames.push_back(f); // the run ends on repeats

    eng::Replay replay;
    replay.start.seed = 42;
    replay.start.scene = "Level03";
    replay.start.store = {{"_character", std::int32_t{-3}}, {"Music", 0.25f}, {"Name", "é\x01"}};
    for (const Frame& fr : frames)
        replay.addFrame(fr.input, fr.step, fr.left);

    std::string error;
    // Going through bytes() and parse() means the checks below see what was written out, not the
    // object that recorded it.
    const std::optional<eng::Replay> back = eng::Replay::parse(replay.bytes(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->start.seed, 42u);
    EXPECT_EQ(back->start.scene, "Level03");
    const auto store = eng::replayStore(back->start);
    EXPECT_EQ(store->getInt("_character"), -3);
    EXPECT_EQ(store->getFloat("Music"), 0.25f);
    EXPECT_EQ(store->getString("Name"), "é\x01");
    ASSERT_EQ(back->frameCount(), frames.size());

    eng::Replay::Reader reader(*back);
    // The same three variables go into each next() call, so anything left over from the frame
    // before shows as a mismatch, such as the two touches that must be gone once the list is
    // cleared.
    eng::Input in;
    double step = 0.0;
    bool left = false;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        ASSERT_TRUE(reader.next(in, step, left)) << i;
        expectSame(in, frames[i].input, i);
        EXPECT_EQ(step, frames[i].step) << i;
        EXPECT_EQ(left, frames[i].left) << i;
    }
    // All 14 frames are used up, so one more read has to report the end.
    EXPECT_FALSE(reader.next(in, step, left));
}

TEST(Replay, AFrameLikeTheOneBeforeCostsNothing) {
    eng::Replay replay;
    eng::Input held;
    held.touches = {touch(0, eng::TouchPhase::Stationary, {1.0f, 2.0f}, {})};
    replay.addFrame(held, 1.0 / 60.0, false);
    // The size with one frame stored is the base line. The 10,000 repeats below may add four bytes
    // at most, where even one byte a frame would add 10,000.
    const std::size_t one = replay.bytes().size();
    for (int i = 0; i < 10000; ++i)
        replay.addFrame(held, 1.0 / 60.0, false);
    // A count of repeats only.
    EXPECT_LE(replay.bytes().size(), one + 4);
}

} // namespace
