/*
 * Records a run's input and steps as a stream of per-frame differences, turns it into a
 * checksummed file, and plays it back. ReplayRecorder::feed() passes each frame to
 * Replay::addFrame(), which compares it with the frame before and appends what changed to `body_`;
 * bytes() wraps that body with the start and a checksum. On the way back parse() checks
 * everything, and ReplayPlayer::feed() draws frames from Replay::Reader. The writing code in
 * addFrame() and the reading code in readFrame() must keep the same field order, and both sides
 * start from a default Input, so the first differences mean the same to each.
 */
#include "platform/replay/replay.hpp"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/core/application.hpp"
#include "platform/store/memory_store.hpp"

namespace eng {
namespace {

// std::bit_cast, which the web build's library lacks.
template <class To, class From> To bitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    // Copying the bytes is the defined way to see a value's bits as another type; reading through
    // a cast pointer would break the aliasing rules.
    std::memcpy(&to, &from, sizeof to);
    return to;
}

constexpr char kMagic[] = "RUVUREPLAY";
// Leaves out the literal's closing zero: ten bytes go into the file, not eleven.
constexpr std::size_t kMagicSize = sizeof(kMagic) - 1;
constexpr std::uint64_t kFormat = 1;

// A frame's flags: what it writes after them.
enum : std::uint8_t {
    kStep = 0x01,           // the step, a double
    kScreen = 0x02,         // the screen's width and height
    kTouches = 0x04,        // the touches
    kPointerDelta = 0x08,   // the pointer's movement, two floats
    kPointerIsFirst = 0x10, // the pointer's movement is the first touch's
    kLeft = 0x20,           // the player left the game just before this frame
    kRepeats = 0x40,        // a count of frames like the one before, and nothing else
    kControls = 0x80,       // the keys' and pads' controls: steer, held, pressed, device
};
// A touch's phase byte: its movement is what its positions say (nothing follows).
constexpr std::uint8_t kDerivedDelta = 0x80;

// Seven bits a byte, lowest first, with the top bit set on every byte but the last. 300 is written
// as 0xAC 0x02: its low seven bits are 0x2C, marked with 0x80, and 300 >> 7 leaves 2. Zero still
// takes one byte.
void putVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}
// Lowest byte first by shifting, so the file does not depend on the machine's byte order: 1 in
// four bytes is 01 00 00 00.
void putWord(std::vector<std::uint8_t>& out, std::uint64_t bits, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}
void putFloat(std::vector<std::uint8_t>& out, float f) {
    putWord(out, bitCast<std::uint32_t>(f), 4);
}
void putDouble(std::vector<std::uint8_t>& out, double d) {
    putWord(out, bitCast<std::uint64_t>(d), 8);
}
void putString(std::vector<std::uint8_t>& out, const std::string& s) {
    putVarint(out, s.size());
    out.insert(out.end(), s.begin(), s.end());
}

// FNV-1a: a damaged byte anywhere changes it.
std::uint64_t checksum(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

// Reads what the writers above wrote; a read past the end or a value out of range throws.
class ByteReader {
public:
    // Borrows the bytes without copying them, so they must outlive the reader.
    ByteReader(const std::uint8_t* data, std::size_t size)
        : data_(data)
        , size_(size) {}
    std::size_t remaining() const { return size_ - at_; }
    std::uint8_t byte() {
        need(1);
        return data_[at_++];
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        // Shifts run 0, 7, ... 63, so ten bytes are the longest number accepted; a tenth byte that
        // still asks for more ends in the throw below.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0)
                return v;
        }
        throw std::runtime_error("a number is too long");
    }
    std::uint64_t word(int bytes) {
        need(static_cast<std::size_t>(bytes));
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint64_t>(data_[at_++]) << (8 * i);
        return v;
    }
    float f32() { return bitCast<float>(static_cast<std::uint32_t>(word(4))); }
    double f64() { return bitCast<double>(word(8)); }
    std::string string() {
        const std::uint64_t n = varint();
        // Checked before the string is built, so a damaged length throws here and does not first
        // ask for a huge allocation.
        need(n);
        std::string s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }
    // The limit is compared in 64 bits before narrowing, so a large number cannot wrap into the
    // accepted range. The limit itself is allowed.
    int small(std::uint64_t limit) {
        const std::uint64_t v = varint();
        if (v > limit)
            throw std::runtime_error("a value is out of range");
        return static_cast<int>(v);
    }

private:
    void need(std::uint64_t n) const {
        // `at_` never passes `size_`, so this subtraction cannot wrap, whereas `at_ + n` could
        // overflow for a damaged `n`.
        if (n > size_ - at_)
            throw std::runtime_error("it ends early");
    }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Compares bits, not values: 0.0 and -0.0 count as different, and a NaN equals one with the same
// bits. With ==, a change of zero's sign would go unrecorded and the replay would get another
// input.
bool same(float a, float b) {
    return bitCast<std::uint32_t>(a) == bitCast<std::uint32_t>(b);
}
bool same(Vec2 a, Vec2 b) {
    return same(a.x, b.x) && same(a.y, b.y);
}
bool same(const Touch& a, const Touch& b) {
    return a.fingerId == b.fingerId && a.phase == b.phase && same(a.position, b.position) &&
           same(a.deltaPosition, b.deltaPosition);
}
bool sameControls(const Controls& a, const Controls& b) {
    return same(a.steer, b.steer) && a.held == b.held && a.pressed == b.pressed &&
           a.device == b.device;
}
bool sameTouches(const Input& a, const Input& b) {
    if (a.touches.size() != b.touches.size())
        return false;
    // Order matters: the same fingers listed in another order count as a change, since the game
    // would see another list.
    for (std::size_t i = 0; i < a.touches.size(); ++i)
        if (!same(a.touches[i], b.touches[i]))
            return false;
    return true;
}

// A touch's movement as its positions tell it: from where the same finger was the frame
// before, none for a new one. Computed as the pointer tracker computes it.
Vec2 derivedDelta(const Input& before, const Touch& t) {
    // The first touch with the finger's id wins. addFrame() and readFrame() both call this with
    // the frame before, so the movement left out by one is rebuilt identically by the other.
    for (const Touch& b : before.touches)
        if (b.fingerId == t.fingerId)
            return t.position - b.position;
    return {};
}

// Also the size of readFrame()'s array of touches, so the count read must be held to it.
constexpr int kMaxTouches = 64;
constexpr int kMaxFinger = 1 << 16;
constexpr int kMaxScreen = 1 << 16;
constexpr std::uint64_t kMaxStore = 1 << 20;

// One frame's record after its flags, into `in`; `before` is the frame before.
void readFrame(ByteReader& r, std::uint8_t flags, Input& in, double& step) {
    if ((flags & kStep) != 0)
        step = r.f64();
    if ((flags & kScreen) != 0) {
        in.screenWidth = r.small(kMaxScreen);
        in.screenHeight = r.small(kMaxScreen);
    }
    if ((flags & kTouches) != 0) {
        const int n = r.small(kMaxTouches);
        // `in` still holds the frame before: the new touches are built beside it.
        Touch fresh[kMaxTouches];
        for (int i = 0; i < n; ++i) {
            Touch& t = fresh[i];
            t.fingerId = r.small(kMaxFinger);
            // The low seven bits are the phase and the top bit is kDerivedDelta, so the range is
            // checked with that bit masked off.
            const std::uint8_t phase = r.byte();
            if ((phase & 0x7f) > static_cast<int>(TouchPhase::Canceled))
                throw std::runtime_error("a touch's phase is out of range");
            t.phase = static_cast<TouchPhase>(phase & 0x7f);
            // Braces evaluate their items from left to right, so x is read before y as it was
            // written; function arguments in parentheses would not promise that order.
            t.position = {r.f32(), r.f32()};
            if ((phase & kDerivedDelta) != 0)
                t.deltaPosition = derivedDelta(in, t);
            else
                t.deltaPosition = {r.f32(), r.f32()};
        }
        // Replaced only after the loop, because derivedDelta() looks up earlier positions in `in`.
        in.touches.assign(fresh, fresh + n);
    }
    // Has to come after the touches: the first touch meant here is this frame's, not the one
    // before's. addFrame() sets at most one of the two pointer flags.
    if ((flags & kPointerIsFirst) != 0)
        in.pointerDelta = in.touches.empty() ? Vec2{} : in.touches.front().deltaPosition;
    else if ((flags & kPointerDelta) != 0)
        in.pointerDelta = {r.f32(), r.f32()};
    if ((flags & kControls) != 0) {
        Controls& c = in.controls;
        c.steer = {r.f32(), r.f32()};
        c.held = static_cast<std::uint16_t>(r.small(0xffff));
        c.pressed = static_cast<std::uint16_t>(r.small(0xffff));
        const std::uint8_t device = r.byte();
        // Checked before the cast, so no value past the last device becomes an InputDevice.
        if (device > static_cast<std::uint8_t>(InputDevice::Pad))
            throw std::runtime_error("a device is out of range");
        c.device = static_cast<InputDevice>(device);
    }
}

} // namespace

void Replay::addFrame(const Input& input, double step, bool left) {
    if (firstFrame_) {
        // Taken at the first frame only, so a Replay that records nothing holds no 64 KB buffer,
        // and the early frames append without repeated growth.
        body_.reserve(1 << 16);
        firstFrame_ = false;
    }
    std::uint8_t flags = 0;
    // Compared by bits, so even the smallest difference in step is written and the replay advances
    // by exactly the recorded time.
    if (bitCast<std::uint64_t>(step) != bitCast<std::uint64_t>(lastStep_))
        flags |= kStep;
    if (input.screenWidth != last_.screenWidth || input.screenHeight != last_.screenHeight)
        flags |= kScreen;
    if (!sameTouches(input, last_))
        flags |= kTouches;
    if (!same(input.pointerDelta, last_.pointerDelta)) {
        const bool first =
            !input.touches.empty() && same(input.pointerDelta, input.touches.front().deltaPosition);
        // When the pointer moved with the first touch, the flag alone says so and saves the eight
        // bytes of two floats.
        flags |= first ? kPointerIsFirst : kPointerDelta;
    }
    if (!sameControls(input.controls, last_.controls))
        flags |= kControls;
    // A leave is an event, not a state compared with the last frame: it makes the flags non-zero,
    // so a frame with one is never folded into a run of repeats.
    if (left)
        flags |= kLeft;
    ++frames_;
    // Nothing is written yet, only counted. For frames A, A, A, B the body gets A's record, then
    // 0x40 0x02 when B arrives, then B's record. `last_` need not be updated, as this frame equals
    // it.
    if (flags == 0) {
        ++repeating_;
        return;
    }
    // The waiting run goes out before the new record, because the reader repeats whatever frame it
    // decoded last.
    if (repeating_ > 0) {
        body_.push_back(kRepeats);
        putVarint(body_, repeating_);
        repeating_ = 0;
    }
    body_.push_back(flags);
    if ((flags & kStep) != 0)
        putDouble(body_, step);
    if ((flags & kScreen) != 0) {
        putVarint(body_, static_cast<std::uint64_t>(input.screenWidth));
        putVarint(body_, static_cast<std::uint64_t>(input.screenHeight));
    }
    if ((flags & kTouches) != 0) {
        putVarint(body_, input.touches.size());
        for (const Touch& t : input.touches) {
            putVarint(body_, static_cast<std::uint64_t>(t.fingerId));
            // The movement is left out only when the positions give the same bits. A finger going
            // from x 10 to 13 with a recorded movement of 3 and the same y qualifies; any other
            // movement is written in full.
            const bool derived = same(t.deltaPosition, derivedDelta(last_, t));
            body_.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(t.phase) |
                                                      (derived ? kDerivedDelta : 0)));
            putFloat(body_, t.position.x);
            putFloat(body_, t.position.y);
            if (!derived) {
                putFloat(body_, t.deltaPosition.x);
                putFloat(body_, t.deltaPosition.y);
            }
        }
    }
    if ((flags & kPointerDelta) != 0) {
        putFloat(body_, input.pointerDelta.x);
        putFloat(body_, input.pointerDelta.y);
    }
    if ((flags & kControls) != 0) {
        const Controls& c = input.controls;
        putFloat(body_, c.steer.x);
        putFloat(body_, c.steer.y);
        putVarint(body_, c.held);
        putVarint(body_, c.pressed);
        body_.push_back(static_cast<std::uint8_t>(c.device));
    }
    // Updated last: the touches above are still compared with the frame before.
    lastStep_ = step;
    last_ = input;
}

// Can be called in the middle of a run: it changes nothing in the replay, so recording goes on
// afterwards.
std::vector<std::uint8_t> Replay::bytes() const {
    std::vector<std::uint8_t> out(kMagic, kMagic + kMagicSize);
    putVarint(out, kFormat);
    putString(out, start.build);
    putVarint(out, start.seed);
    putString(out, start.scene);
    putVarint(out, start.store.size());
    for (const StoredEntry& e : start.store) {
        putString(out, e.key);
        // The variant's index is the type tag. parse() reads 0, 1 and 2 as integer, float and
        // string, so a change in the order of alternatives needs the same change in its switch.
        out.push_back(static_cast<std::uint8_t>(e.value.index()));
        if (const auto* i = std::get_if<std::int32_t>(&e.value))
            putWord(out, static_cast<std::uint32_t>(*i), 4);
        else if (const auto* f = std::get_if<float>(&e.value))
            putFloat(out, *f);
        else
            putString(out, std::get<std::string>(e.value));
    }
    // The run of repeats still open closes the frames.
    std::vector<std::uint8_t> open;
    // Kept apart from `body_`, as the run may still grow; writing it there would count these
    // frames again at the next flush.
    if (repeating_ > 0) {
        open.push_back(kRepeats);
        putVarint(open, repeating_);
    }
    // Counts the repeated frames too, so parse() can hold it against the number it decodes.
    putVarint(out, frames_);
    putVarint(out, body_.size() + open.size());
    out.insert(out.end(), body_.begin(), body_.end());
    out.insert(out.end(), open.begin(), open.end());
    // Covers everything before it, magic included, and is taken before its own eight bytes are
    // appended.
    putWord(out, checksum(out.data(), out.size()), 8);
    return out;
}

std::optional<Replay> Replay::parse(const std::vector<std::uint8_t>& bytes, std::string& error) {
    if (bytes.size() < kMagicSize || std::memcmp(bytes.data(), kMagic, kMagicSize) != 0) {
        error = "not a replay of this game";
        return std::nullopt;
    }
    try {
        // The format and build are read before the checksum is tested, so a file from another
        // build is reported as such. The build string is read only for a known format, since
        // another format may lay it out differently.
        ByteReader head(bytes.data() + kMagicSize, bytes.size() - kMagicSize);
        const std::uint64_t format = head.varint();
        const std::string build = format == kFormat ? head.string() : std::string("older");
        if (format != kFormat || build != buildId()) {
            error = "made by another build of the game (" + build + "; this one is " + buildId() +
                    "): it can only be watched there";
            return std::nullopt;
        }
        if (bytes.size() < kMagicSize + 8)
            throw std::runtime_error("it ends early");
        // The last eight bytes are the checksum; everything else is content.
        const std::size_t content = bytes.size() - 8;
        ByteReader tail(bytes.data() + content, 8);
        if (tail.word(8) != checksum(bytes.data(), content))
            throw std::runtime_error("its checksum does not match");

        ByteReader r(bytes.data() + kMagicSize, content - kMagicSize);
        // This reader starts over after the magic, so the format already checked above is read
        // again just to step past it.
        r.varint();
        Replay replay;
        replay.start.build = r.string();
        replay.start.seed = r.varint();
        replay.start.scene = r.string();
        const std::uint64_t entries = r.varint();
        if (entries > kMaxStore)
            throw std::runtime_error("its store is too large");
        for (std::uint64_t i = 0; i < entries; ++i) {
            StoredEntry e;
            e.key = r.string();
            switch (r.byte()) {
            case 0:
                e.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.word(4)));
                break;
            case 1:
                e.value = r.f32();
                break;
            case 2:
                e.value = r.string();
                break;
            default:
                throw std::runtime_error("a stored value has no type");
            }
            replay.start.store.push_back(std::move(e));
        }
        replay.frames_ = r.varint();
        const std::uint64_t bodySize = r.varint();
        const std::uint8_t* body = bytes.data() + (content - bodySize);
        if (bodySize > content)
            throw std::runtime_error("it ends early");
        replay.body_.assign(body, body + bodySize);
        // Every frame read once now, so a damaged one is found before the run starts.
        Reader check(replay);
        Input in;
        double step = 0.0;
        bool left = false;
        std::uint64_t frames = 0;
        while (check.next(in, step, left))
            ++frames;
        // Catches a body that decodes cleanly but holds more or fewer frames than the header says.
        if (frames != replay.frames_)
            throw std::runtime_error("its frames do not add up");
        return replay;
    } catch (const std::exception& e) {
        error = std::string("damaged: ") + e.what();
        return std::nullopt;
    }
}

// Gives one frame a call. For a run stored as 0x40 0x02, the first call reads it and leaves one
// repeat, the second uses that up without reading, and the third decodes the next record.
bool Replay::Reader::next(Input& input, double& step, bool& left) {
    left = false;
    if (repeats_ == 0) {
        const std::vector<std::uint8_t>& body = replay_->body_;
        if (at_ == body.size())
            return false;
        ByteReader r(body.data() + at_, body.size() - at_);
        const std::uint8_t flags = r.byte();
        if (flags == kRepeats) {
            repeats_ = r.varint();
            // addFrame() never writes an empty run; accepted, it would hand out a frame that the
            // count does not include.
            if (repeats_ == 0)
                throw std::runtime_error("a run of no frames");
        } else {
            // The repeat flag stands alone, so together with any other bit the byte is refused.
            if ((flags & kRepeats) != 0)
                throw std::runtime_error("a frame's flags are out of range");
            readFrame(r, flags, last_, step_);
            left = (flags & kLeft) != 0;
        }
        // What remains is counted from the body's end, so this is a position in the whole body
        // even though the reader began at `at_`.
        at_ = body.size() - r.remaining();
    }
    if (repeats_ > 0)
        --repeats_;
    // A copy: what the game then does to its input cannot disturb `last_`, on which the next
    // differences build.
    input = last_;
    step = step_;
    return true;
}

double ReplayRecorder::feed(World& world, double step) {
    if (!recording_)
        return step;
    // A changed count means the player left since the last frame; several leaves between two
    // frames are recorded as one.
    const int leaves = application(world).foregroundLeaves();
    replay_.addFrame(world.input(), step, leaves != leaves_);
    leaves_ = leaves;
    return step;
}

void ReplayRecorder::begin(World& world, ReplayStart start, Keeper keeper) {
    replay_ = Replay();
    replay_.start = std::move(start);
    keeper_ = std::move(keeper);
    // The starting count, so that leaves from before the recording are not charged to its first
    // frame.
    leaves_ = application(world).foregroundLeaves();
    recording_ = true;
    world.setInputFeed(this);
}

bool ReplayRecorder::keep(const std::string& name, bool best) {
    // The tests run in order: the replay is encoded only while recording with a keeper set, and an
    // empty keeper, which would throw if called, gives false.
    return recording_ && keeper_ && keeper_(name, best, replay_.bytes());
}

double ReplayPlayer::feed(World& world, double step) {
    double recorded = step;
    bool left = false;
    // Once finished, the reader is not asked again, and each later call clears the touches and
    // asks to quit again.
    if (finished_ || !reader_.next(world.input(), recorded, left)) {
        // The run ended here: nothing more is played.
        finished_ = true;
        // next() leaves the input as it was when no frame is left, so the touches standing here do
        // not belong to a recorded frame.
        world.input().touches.clear();
        world.requestQuit();
        return step;
    }
    if (left)
        application(world).replayLeave();
    return recorded;
}

std::unique_ptr<PreferenceStore> replayStore(const ReplayStart& start) {
    auto store = std::make_unique<MemoryStore>();
    for (const StoredEntry& e : start.store)
        store->put(e.key, e.value);
    return store;
}

std::vector<StoredEntry> storeSnapshot(const PreferenceStore& store) {
    return store.entries();
}

std::optional<Replay> readReplay(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    std::optional<Replay> replay = Replay::parse(bytes, error);
    if (!replay)
        error = path.string() + ": " + error;
    return replay;
}

bool writeReplay(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    // A bare file name has no directory to create. An error here is not tested: if the directory
    // is missing, opening the file below fails and the result is false.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    // Written beside, then moved over: a full disk leaves the old file whole.
    const std::filesystem::path partial = path.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.good()) {
            // Closed first, since Windows refuses to remove a file that is still open.
            out.close();
            std::filesystem::remove(partial, ec);
            return false;
        }
    }
    // Replaces a file already at `path`. The stream's scope has ended, so the partial file is
    // closed before it moves.
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

} // namespace eng
