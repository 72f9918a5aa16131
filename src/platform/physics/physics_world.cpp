#include "platform/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/prefetch.hpp"
#include "platform/core/world.hpp"

namespace eng {
namespace {

// A collider spanning more grid cells than this is tested against every other collider
// instead of filling the grid (a screen-wide trigger, say).
constexpr std::int64_t kMaxCellsPerCollider = 64;
// Far beyond any play field; keeps the float to int conversion defined and spans in 64 bits.
constexpr float kCellLimit = 1e9f;
constexpr float kMinCellSize = 1e-3f;
// Past this many colliders a cell is paired by layer groups rather than every two of them.
constexpr std::uint32_t kCrowdedCell = 8;

// Rounds down by hand, without a branch: std::floor is a library call on baseline x86-64, and
// which way a coordinate rounds is a coin toss the branch predictor loses.
int cellOf(float v, float inverseCell) {
    const float scaled = clamp(v * inverseCell, -kCellLimit, kCellLimit);
    const int truncated = static_cast<int>(scaled);
    return truncated - static_cast<int>(scaled < static_cast<float>(truncated));
}

int bit(bool b) {
    return static_cast<int>(b);
}

std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

std::size_t powerOfTwoAtLeast(std::size_t n) {
    std::size_t p = 16;
    while (p < n)
        p <<= 1;
    return p;
}

bool finite(const Aabb& b) {
    return std::isfinite(b.center.x) && std::isfinite(b.center.y) && std::isfinite(b.center.z) &&
           std::isfinite(b.extents.x) && std::isfinite(b.extents.y) && std::isfinite(b.extents.z);
}

// Destruction waits for the end of the frame, and only the object asked for is flagged; its
// children go with it.
bool destroyPendingInHierarchy(const GameObject& o) {
    for (const Transform* t = &o.transform(); t != nullptr; t = t->parent())
        if (t->gameObject().destroyPending())
            return true;
    return false;
}

std::uint32_t lowSerial(std::uint64_t key) {
    return static_cast<std::uint32_t>(key >> 32);
}
std::uint32_t highSerial(std::uint64_t key) {
    return static_cast<std::uint32_t>(key);
}

} // namespace

PhysicsWorld& physics(World& world) {
    return world.system<PhysicsWorld>();
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::add(Collider& c) {
    if (c.serial_ != 0)
        return;
    c.serial_ = nextSerial_++;
    colliders_.push_back({&c, c.serial_, static_cast<std::uint32_t>(layerOf(c))});
    GameObject& own = c.gameObject();
    if (carriesSeveral(own))
        return;
    for (const auto& component : own.components()) {
        const auto* other = dynamic_cast<const Collider*>(component.get());
        if (other != nullptr && other != &c && other->serial_ != 0) {
            several_.emplace_back(own);
            adopting_.emplace_back(own);
            return;
        }
    }
}

bool PhysicsWorld::carriesSeveral(const GameObject& o) const {
    for (const Ref<GameObject>& r : several_)
        if (r.get() == &o)
            return true;
    return false;
}

void PhysicsWorld::forgetTouches(std::uint64_t key) {
    if (!touches_.empty())
        std::erase_if(touches_, [key](const Touch& t) { return t.key == key; });
}

void PhysicsWorld::setLayerOfTag(std::string_view tag, int layer) {
    if (layer < 0 || layer >= kLayers)
        return;
    for (auto& [t, l] : tagLayers_)
        if (t == tag) {
            l = layer;
            return;
        }
    tagLayers_.emplace_back(std::string(tag), layer);
}

void PhysicsWorld::setLayersMeet(int a, int b, bool meet) {
    if (a < 0 || a >= kLayers || b < 0 || b >= kLayers)
        return;
    const auto ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
    if (meet) {
        meets_[ua] |= std::uint32_t{1} << ub;
        meets_[ub] |= std::uint32_t{1} << ua;
    } else {
        meets_[ua] &= ~(std::uint32_t{1} << ub);
        meets_[ub] &= ~(std::uint32_t{1} << ua);
    }
}

bool PhysicsWorld::layersMeet(int a, int b) const {
    if (a < 0 || a >= kLayers || b < 0 || b >= kLayers)
        return false;
    return ((meets_[static_cast<std::size_t>(a)] >> b) & 1u) != 0;
}

int PhysicsWorld::layerOf(const Collider& c) const {
    if (tagLayers_.empty())
        return 0;
    for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
        const std::string& tag = t->gameObject().tag();
        for (const auto& [name, layer] : tagLayers_)
            if (name == tag)
                return layer;
    }
    return 0;
}

void PhysicsWorld::remove(Collider& c) {
    if (c.serial_ == 0)
        return;
    auto it = std::lower_bound(
        colliders_.begin(), colliders_.end(), c.serial_,
        [](const ColliderSlot& s, std::uint32_t serial) { return s.serial < serial; });
    if (it != colliders_.end() && it->serial == c.serial_ && it->collider == &c) {
        it->collider = nullptr;
        ++deadColliders_;
    }
    c.serial_ = 0;
}

void PhysicsWorld::add(Rigidbody& b) {
    if (b.serial_ != 0)
        return;
    b.serial_ = nextSerial_++;
    bodies_.push_back({&b, b.serial_, &b.gameObject()});
}

void PhysicsWorld::remove(Rigidbody& b) {
    if (b.serial_ == 0)
        return;
    auto it =
        std::lower_bound(bodies_.begin(), bodies_.end(), b.serial_,
                         [](const BodySlot& s, std::uint32_t serial) { return s.serial < serial; });
    if (it != bodies_.end() && it->serial == b.serial_ && it->body == &b) {
        it->body = nullptr;
        ++deadBodies_;
    }
    b.serial_ = 0;
    b.pendingMove_.reset();
}

void PhysicsWorld::compact() {
    if (deadColliders_ > 0) {
        std::erase_if(colliders_, [](const ColliderSlot& s) { return s.collider == nullptr; });
        deadColliders_ = 0;
    }
    if (deadBodies_ > 0) {
        std::erase_if(bodies_, [](const BodySlot& s) { return s.body == nullptr; });
        deadBodies_ = 0;
    }
    if (!several_.empty())
        std::erase_if(several_, [](const Ref<GameObject>& r) { return r.get() == nullptr; });
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::fixedStep(World& world) {
    compact();
    moveBodies(world.time().fixedDeltaTime);
    indexBodies();
    buildProxies();
    findContacts();
    diffContacts();
    stats_.contacts = contacts_.size();
    stats_.events = events_.size();
    deliver();
}

void PhysicsWorld::moveBodies(float dt) {
    constexpr std::size_t kFetch = 8;
    const std::size_t count = bodies_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kFetch < count && bodies_[i + kFetch].body != nullptr) {
            prefetch(bodies_[i + kFetch].body);
            prefetchBytes(bodies_[i + kFetch].object, 128);
        }
        const BodySlot& slot = bodies_[i];
        Rigidbody* b = slot.body;
        if (b == nullptr)
            continue;
        Transform& t = b->transform();
        if (b->pendingMove_) {
            t.setPosition(*b->pendingMove_);
            b->pendingMove_.reset();
        } else if (b->velocity != Vec3::zero()) {
            // A root's local position is its world position: no calls up the hierarchy.
            if (t.parent() == nullptr)
                t.localPosition += b->velocity * dt;
            else
                t.setPosition(t.position() + b->velocity * dt);
        }
    }
}

// An open-addressed table from object to its first registered body, so finding a collider's
// body costs no casts.
void PhysicsWorld::indexBodies() {
    const std::size_t capacity = powerOfTwoAtLeast(bodies_.size() * 2);
    bodyTable_.assign(capacity, BodyEntry{});
    const std::size_t mask = capacity - 1;
    for (const BodySlot& slot : bodies_) {
        if (slot.body == nullptr)
            continue;
        std::size_t i = mix(reinterpret_cast<std::uintptr_t>(slot.object)) & mask;
        while (bodyTable_[i].object != nullptr && bodyTable_[i].object != slot.object)
            i = (i + 1) & mask;
        if (bodyTable_[i].object == nullptr)
            bodyTable_[i] = {slot.object, static_cast<std::uint32_t>(&slot - bodies_.data())};
    }
}

const PhysicsWorld::BodySlot* PhysicsWorld::bodyOn(const GameObject& o) const {
    const std::size_t mask = bodyTable_.size() - 1;
    std::size_t i = mix(reinterpret_cast<std::uintptr_t>(&o)) & mask;
    while (bodyTable_[i].object != nullptr) {
        if (bodyTable_[i].object == &o)
            return &bodies_[bodyTable_[i].slot];
        i = (i + 1) & mask;
    }
    return nullptr;
}

void PhysicsWorld::buildProxies() {
    proxies_.clear();
    boxes_.clear();
    // Colliders far ahead are fetched, then the objects of nearer ones, whose place the shape
    // is worked out from, and where their bodies are looked up.
    constexpr std::size_t kFetchCollider = 16, kFetchObject = 8;
    const std::size_t count = colliders_.size();
    const std::size_t mask = bodyTable_.size() - 1; // the object's first place in bodyOn's table
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kFetchCollider < count)
            if (const Collider* ahead = colliders_[i + kFetchCollider].collider) {
                prefetchBytes(ahead, 128);
            }
        if (i + kFetchObject < count)
            if (const Collider* ahead = colliders_[i + kFetchObject].collider) {
                const char* o = reinterpret_cast<const char*>(&ahead->gameObject());
                prefetchBytes(o, 128);
                prefetch(&bodyTable_[mix(reinterpret_cast<std::uintptr_t>(o)) & mask]);
            }
        const ColliderSlot& slot = colliders_[i];
        Collider* c = slot.collider;
        if (c == nullptr)
            continue;
        const BodySlot* body = nullptr;
        bool doomed = false;
        for (const Transform* t = &c->transform(); t != nullptr; t = t->parent()) {
            const GameObject& o = t->gameObject();
            if (o.destroyPending()) {
                doomed = true;
                break;
            }
            if (body == nullptr)
                body = bodyOn(o);
        }
        if (doomed)
            continue;
        const WorldShape shape = c->worldShape();
        const Aabb bounds = shape.bounds();
        if (!finite(bounds))
            continue;
        proxies_.push_back({shape, c, slot.serial, c->isTrigger});
        boxes_.push_back({bounds, &c->gameObject(), body ? body->body : nullptr, slot.layer});
    }
    stats_.colliders = proxies_.size();
}

// Cells twice the mean collider width on the plane, which keeps both the cells each collider
// fills and the pairs each cell holds low for a mix of bullets and bigger enemies. Widths are
// capped at four times the median's, so one screen-wide trigger does not sway it.
float PhysicsWorld::chooseCellSize() {
    if (fixedCellSize_ > 0)
        return fixedCellSize_;
    if (boxes_.empty())
        return 1.0f;
    sizes_.clear();
    for (const ProxyBox& p : boxes_) {
        const float e[3] = {p.bounds.extents.x, p.bounds.extents.y, p.bounds.extents.z};
        sizes_.push_back(2.0f * std::max(e[gridAxes_[0]], e[gridAxes_[1]]));
    }
    auto mid = sizes_.begin() + static_cast<std::ptrdiff_t>(sizes_.size() / 2);
    std::nth_element(sizes_.begin(), mid, sizes_.end());
    const float cap = 4.0f * *mid;
    double sum = 0;
    for (float size : sizes_)
        sum += std::min(size, cap);
    const auto mean = static_cast<float>(sum / static_cast<double>(sizes_.size()));
    return std::max(2.0f * mean, kMinCellSize);
}

// The game plays on a plane, so the grid has two dimensions: the two axes along which the
// colliders spread most. Any depth left is sorted out by the bounds test.
void PhysicsWorld::chooseGridAxes() {
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const Vec3 c = boxes_[i].bounds.center;
        const float v[3] = {c.x, c.y, c.z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = i == 0 ? v[k] : std::min(lo[k], v[k]);
            hi[k] = i == 0 ? v[k] : std::max(hi[k], v[k]);
        }
    }
    int flat = 2;
    for (int k = 1; k >= 0; --k)
        if (hi[k] - lo[k] < hi[flat] - lo[flat])
            flat = k;
    gridAxes_[0] = flat == 0 ? 1 : 0;
    gridAxes_[1] = flat == 2 ? 1 : 2;
}

// Cell ranges of every proxy, clamped to a window of cells that covers the field. A collider
// too big for the grid gets an empty range and is tested against everything instead.
void PhysicsWorld::placeOnGrid(float inverseCell) {
    const int u = gridAxes_[0], v = gridAxes_[1];
    ranges_.resize(boxes_.size());
    planeBoxes_.resize(boxes_.size());
    bigProxies_.clear();
    std::int64_t lo[2] = {0, 0}, hi[2] = {0, 0};
    bool any = false;
    for (std::uint32_t i = 0; i < boxes_.size(); ++i) {
        const Vec3 mn = boxes_[i].bounds.min(), mx = boxes_[i].bounds.max();
        const float a[3] = {mn.x, mn.y, mn.z}, b[3] = {mx.x, mx.y, mx.z};
        const std::uint32_t layer = boxes_[i].layer;
        planeBoxes_[i] = {{a[u], a[v]}, {b[u], b[v]}, std::uint32_t{1} << layer, meets_[layer]};
        CellRange& r = ranges_[i];
        r.min[0] = cellOf(a[u], inverseCell);
        r.min[1] = cellOf(a[v], inverseCell);
        r.max[0] = cellOf(b[u], inverseCell);
        r.max[1] = cellOf(b[v], inverseCell);
        const std::int64_t cells =
            (std::int64_t{r.max[0]} - r.min[0] + 1) * (std::int64_t{r.max[1]} - r.min[1] + 1);
        if (cells > kMaxCellsPerCollider) {
            bigProxies_.push_back(i);
            continue;
        }
        for (int k = 0; k < 2; ++k) {
            lo[k] = any ? std::min<std::int64_t>(lo[k], r.min[k]) : r.min[k];
            hi[k] = any ? std::max<std::int64_t>(hi[k], r.max[k]) : r.max[k];
        }
        any = true;
    }

    // A stray collider far off must not blow the grid up: past the budget the window shrinks
    // around the median collider, and those outside share its border cells.
    const std::int64_t budget =
        std::max<std::int64_t>(4096, 16 * static_cast<std::int64_t>(boxes_.size()));
    std::int64_t size[2] = {hi[0] - lo[0] + 1, hi[1] - lo[1] + 1};
    if (size[0] * size[1] > budget) {
        const auto side = static_cast<std::int64_t>(std::sqrt(static_cast<double>(budget)));
        // Both long: a square window. One long: it gets what the short one leaves.
        std::int64_t target[2] = {side, side};
        if (size[0] <= side)
            target[0] = size[0], target[1] = budget / size[0];
        else if (size[1] <= side)
            target[0] = budget / size[1], target[1] = size[1];
        for (int k = 0; k < 2; ++k) {
            if (size[k] <= target[k])
                continue;
            cellScratch_.clear();
            for (std::size_t i = 0; i < ranges_.size(); ++i)
                if (!std::binary_search(bigProxies_.begin(), bigProxies_.end(), i))
                    cellScratch_.push_back((std::int64_t{ranges_[i].min[k]} + ranges_[i].max[k]) /
                                           2);
            auto mid = cellScratch_.begin() + static_cast<std::ptrdiff_t>(cellScratch_.size() / 2);
            std::nth_element(cellScratch_.begin(), mid, cellScratch_.end());
            lo[k] = *mid - target[k] / 2;
            size[k] = target[k];
        }
    }
    gridSize_[0] = static_cast<int>(size[0]);
    gridSize_[1] = static_cast<int>(size[1]);
    for (CellRange& r : ranges_)
        for (int k = 0; k < 2; ++k) {
            r.min[k] =
                static_cast<int>(std::clamp<std::int64_t>(r.min[k] - lo[k], 0, gridSize_[k] - 1));
            r.max[k] =
                static_cast<int>(std::clamp<std::int64_t>(r.max[k] - lo[k], 0, gridSize_[k] - 1));
        }
    for (std::uint32_t i : bigProxies_)
        ranges_[i] = {{1, 1}, {0, 0}};
}

void PhysicsWorld::findContacts() {
    found_.clear();
    stats_.candidatePairs = 0;
    chooseGridAxes();
    const float cell = chooseCellSize();
    stats_.cellSize = cell;
    placeOnGrid(1.0f / cell);

    // Counting sort of the proxies into their cells, in proxy order within each cell.
    const auto width = static_cast<std::size_t>(gridSize_[0]);
    const std::size_t cellCount = width * static_cast<std::size_t>(gridSize_[1]);
    auto cellIndex = [width](int x, int y) {
        return static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
    };
    cellStart_.assign(cellCount + 1, 0);
    for (const CellRange& r : ranges_)
        for (int y = r.min[1]; y <= r.max[1]; ++y)
            for (int x = r.min[0]; x <= r.max[0]; ++x)
                ++cellStart_[cellIndex(x, y) + 1];
    for (std::size_t c = 1; c <= cellCount; ++c)
        cellStart_[c] += cellStart_[c - 1];
    cellItems_.resize(cellStart_[cellCount]);
    stats_.cellEntries = cellItems_.size();
    for (std::uint32_t i = 0; i < ranges_.size(); ++i) {
        const CellRange& r = ranges_[i];
        for (int y = r.min[1]; y <= r.max[1]; ++y)
            for (int x = r.min[0]; x <= r.max[0]; ++x)
                cellItems_[cellStart_[cellIndex(x, y)]++] = {i, r.min[0], r.min[1],
                                                             boxes_[i].layer};
    }
    // Each cell's start has moved on to the next cell's start.

    std::uint32_t begin = 0;
    for (int y = 0; y < gridSize_[1]; ++y)
        for (int x = 0; x < gridSize_[0]; ++x) {
            const std::uint32_t end = cellStart_[cellIndex(x, y)];
            if (end - begin > kCrowdedCell) {
                pairCrowdedCell(begin, end, x, y);
                begin = end;
                continue;
            }
            for (std::uint32_t p = begin; p + 1 < end; ++p) {
                const CellItem& a = cellItems_[p];
                const PlaneBox& pa = planeBoxes_[a.proxy];
                for (std::uint32_t q = p + 1; q < end; ++q) {
                    const CellItem& b = cellItems_[q];
                    const PlaneBox& pb = planeBoxes_[b.proxy];
                    // A pair sharing several cells is tested only in the first of them (both
                    // first cells are at or before this one). One branch for that and the
                    // bounds on the plane: their outcomes are too mixed to predict.
                    const int offFirst =
                        (std::max(a.minX, b.minX) - x) | (std::max(a.minY, b.minY) - y);
                    const int touch = bit(pa.lo[0] <= pb.hi[0]) & bit(pb.lo[0] <= pa.hi[0]) &
                                      bit(pa.lo[1] <= pb.hi[1]) & bit(pb.lo[1] <= pa.hi[1]) &
                                      bit((pa.meets & pb.layerBit) != 0);
                    if ((bit(offFirst == 0) & touch) != 0)
                        testPair(a.proxy, b.proxy);
                }
            }
            begin = end;
        }

    for (std::uint32_t big : bigProxies_)
        for (std::uint32_t other = 0; other < boxes_.size(); ++other) {
            // Two big ones meet once, from the earlier of them.
            if (other == big || (other < big && ranges_[other].empty()) ||
                (planeBoxes_[big].meets & planeBoxes_[other].layerBit) == 0)
                continue;
            testPair(std::min(big, other), std::max(big, other));
        }

    sortFound();
}

// A cell holding many colliders (stones bunched up on their way to the ship, say): its items
// grouped by layer, and only groups whose layers meet are paired, so a crowd of one layer that
// does not meet itself costs nothing per pair within it.
void PhysicsWorld::pairCrowdedCell(std::uint32_t begin, std::uint32_t end, int x, int y) {
    // A cell's items come in proxy order, so a stable counting sort by layer orders them by
    // layer, then proxy, in one pass.
    std::array<std::uint32_t, kLayers + 1> at{};
    for (std::uint32_t i = begin; i < end; ++i)
        ++at[cellItems_[i].layer + 1];
    for (std::size_t l = 1; l <= kLayers; ++l)
        at[l] += at[l - 1];
    crowdScratch_.resize(end - begin);
    for (std::uint32_t i = begin; i < end; ++i)
        crowdScratch_[at[cellItems_[i].layer]++] = cellItems_[i];
    std::copy(crowdScratch_.begin(), crowdScratch_.end(),
              cellItems_.begin() + static_cast<std::ptrdiff_t>(begin));
    auto tryPair = [&](const CellItem& a, const CellItem& b) {
        const PlaneBox& pa = planeBoxes_[a.proxy];
        const PlaneBox& pb = planeBoxes_[b.proxy];
        if (std::max(a.minX, b.minX) != x || std::max(a.minY, b.minY) != y)
            return;
        if (pa.lo[0] <= pb.hi[0] && pb.lo[0] <= pa.hi[0] && pa.lo[1] <= pb.hi[1] &&
            pb.lo[1] <= pa.hi[1])
            testPair(std::min(a.proxy, b.proxy), std::max(a.proxy, b.proxy));
    };
    for (std::uint32_t g = begin; g < end;) {
        std::uint32_t gEnd = g;
        while (gEnd < end && cellItems_[gEnd].layer == cellItems_[g].layer)
            ++gEnd;
        const std::uint32_t meets = meets_[cellItems_[g].layer];
        for (std::uint32_t h = g; h < end;) {
            std::uint32_t hEnd = h;
            while (hEnd < end && cellItems_[hEnd].layer == cellItems_[h].layer)
                ++hEnd;
            if (((meets >> cellItems_[h].layer) & 1u) != 0)
                for (std::uint32_t p = g; p < gEnd; ++p)
                    for (std::uint32_t q = h == g ? p + 1 : h; q < hEnd; ++q)
                        tryPair(cellItems_[p], cellItems_[q]);
            h = hEnd;
        }
        g = gEnd;
    }
}

// Pairs come out of the grid in cell order. Proxy order (first, then second) is key order:
// a counting sort by the first, then each first's few partners sorted in place.
void PhysicsWorld::sortFound() {
    // Grown by doubling from room for a level's usual crowd, so a crowd that swells a little
    // each step finds room.
    constexpr std::size_t kFirstRoom = 1024;
    if (pairStart_.capacity() < proxies_.size() + 1)
        pairStart_.reserve(std::max({proxies_.size() + 1, pairStart_.capacity() * 2, kFirstRoom}));
    pairStart_.assign(proxies_.size() + 1, 0);
    for (const Pair& p : found_)
        ++pairStart_[p.a + 1];
    for (std::size_t i = 1; i < pairStart_.size(); ++i)
        pairStart_[i] += pairStart_[i - 1];
    foundScratch_.resize(found_.size());
    for (const Pair& p : found_)
        foundScratch_[pairStart_[p.a]++] = p;
    found_.swap(foundScratch_);
    auto bySecond = [](const Pair& x, const Pair& y) { return x.b < y.b; };
    std::uint32_t begin = 0;
    for (std::size_t i = 0; i + 1 < pairStart_.size(); ++i) {
        const std::uint32_t end = pairStart_[i];
        if (end - begin > 16) {
            // A big collider's partners come out of one sweep in order already.
            const auto first = found_.begin() + begin, last = found_.begin() + end;
            if (!std::is_sorted(first, last, bySecond))
                std::sort(first, last, bySecond);
        } else {
            for (std::uint32_t k = begin + 1; k < end; ++k)
                for (std::uint32_t m = k; m > begin && bySecond(found_[m], found_[m - 1]); --m)
                    std::swap(found_[m], found_[m - 1]);
        }
        begin = end;
    }
}

void PhysicsWorld::testPair(std::uint32_t i, std::uint32_t j) {
    const ProxyBox& a = boxes_[i];
    const ProxyBox& b = boxes_[j];
    // Both without a body, or both parts of one body: nothing to report.
    if (a.object == b.object || a.body == b.body || !a.bounds.intersects(b.bounds))
        return;
    ++stats_.candidatePairs;
    if (!overlaps(proxies_[i].shape, proxies_[j].shape))
        return;
    found_.push_back({(std::uint64_t{proxies_[i].serial} << 32) | proxies_[j].serial, i, j});
}

bool PhysicsWorld::liveAs(const Collider* c, std::uint32_t serial) {
    return c != nullptr && serial != 0 && c->serial_ == serial && c->isActiveAndEnabled() &&
           !destroyPendingInHierarchy(c->gameObject());
}

// Proxies are in serial order.
std::size_t PhysicsWorld::proxyOf(std::uint32_t serial) const {
    auto it = std::lower_bound(proxies_.begin(), proxies_.end(), serial,
                               [](const Proxy& p, std::uint32_t s) { return p.serial < s; });
    return it != proxies_.end() && it->serial == serial
               ? static_cast<std::size_t>(it - proxies_.begin())
               : proxies_.size();
}

PhysicsWorld::Event PhysicsWorld::event(EventKind kind, std::uint64_t key, std::size_t a,
                                        std::size_t b) const {
    return {kind,
            key,
            Ref<Collider>(proxies_[a].collider),
            Ref<Collider>(proxies_[b].collider),
            Ref<Rigidbody>(boxes_[a].body),
            Ref<Rigidbody>(boxes_[b].body)};
}

void PhysicsWorld::diffContacts() {
    events_.clear();
    next_.clear();
    std::size_t p = 0, n = 0;
    while (p < contacts_.size() || n < found_.size()) {
        if (n == found_.size() || (p < contacts_.size() && contacts_[p].key < found_[n].key)) {
            // Ended. Only a pair whose two colliders are both still in play says so.
            const Contact& gone = contacts_[p++];
            if (!gone.trigger)
                continue;
            const std::size_t a = proxyOf(lowSerial(gone.key));
            const std::size_t b = proxyOf(highSerial(gone.key));
            if (a < proxies_.size() && b < proxies_.size())
                events_.push_back(event(EventKind::TriggerExit, gone.key, a, b));
            else
                forgetTouches(gone.key);
            continue;
        }
        const Pair& pair = found_[n++];
        if (p < contacts_.size() && contacts_[p].key == pair.key) {
            // Goes on; it keeps the kind it began with, so an exit follows only a trigger enter.
            next_.push_back(contacts_[p++]);
            next_.back().fresh = false;
            continue;
        }
        const bool trigger = proxies_[pair.a].trigger || proxies_[pair.b].trigger;
        events_.push_back(event(trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter,
                                pair.key, pair.a, pair.b));
        next_.push_back({pair.key, trigger, true});
    }
    contacts_.swap(next_);
}

// Handlers may destroy, disable or spawn anything, so every call is preceded by a check that
// its receiver is still in play, and an event whose collider left the game before its turn
// (a bullet spent on the enemy before) is dropped.
void PhysicsWorld::deliver() {
    adoptTouches();
    for (std::size_t e = 0; e < events_.size(); ++e) {
        const Event& ev = events_[e];
        if (!liveAs(ev.a.get(), lowSerial(ev.key)) || !liveAs(ev.b.get(), highSerial(ev.key))) {
            if (ev.kind == EventKind::TriggerExit)
                forgetTouches(ev.key);
            continue;
        }
        notify(ev, ev.a, ev.bodyA, ev.b);
        notify(ev, ev.b, ev.bodyB, ev.a);
    }
    events_.clear();
}

namespace {

// Calls one hook on every enabled component of `o` that was there when the event came; a
// component added by a handler hears from the next event on. Components leave an object only
// at the end of a frame, so the indices hold while the object lives.
template <class Hook>
bool notifyObject(const Ref<GameObject>& object, const Ref<Collider>& other, Hook hook) {
    const GameObject* o = object.get();
    if (o == nullptr)
        return true;
    const std::size_t count = o->components().size();
    for (std::size_t i = 0; i < count; ++i) {
        o = object.get();
        if (o == nullptr)
            return true;
        Collider* met = other.get();
        if (met == nullptr)
            return false;
        Component* c = o->components()[i].get();
        if (c == nullptr || !c->isActiveAndEnabled() || c->destroyPending() ||
            destroyPendingInHierarchy(c->gameObject()))
            continue;
        hook(*c, *met);
    }
    return true;
}

} // namespace

void PhysicsWorld::adoptTouches() {
    for (const Ref<GameObject>& ref : adopting_) {
        const GameObject* x = ref.get();
        if (x == nullptr)
            continue;
        for (const Contact& c : contacts_) {
            const std::size_t a = proxyOf(lowSerial(c.key)), b = proxyOf(highSerial(c.key));
            if (!c.trigger || c.fresh || a >= proxies_.size() || b >= proxies_.size())
                continue;
            GameObject& ownA = proxies_[a].collider->gameObject();
            GameObject& ownB = proxies_[b].collider->gameObject();
            auto add = [&](GameObject* receiver, GameObject& other) {
                if (receiver == nullptr || (receiver != x && &other != x))
                    return;
                for (const Touch& t : touches_)
                    if (t.key == c.key && t.receiver.get() == receiver && t.other.get() == &other)
                        return;
                touches_.push_back({Ref<GameObject>(*receiver), Ref<GameObject>(other), c.key});
            };
            auto bodyObject = [](const Rigidbody* body, const GameObject& own) -> GameObject* {
                return body != nullptr && &body->gameObject() != &own ? &body->gameObject()
                                                                      : nullptr;
            };
            add(&ownA, ownB);
            add(bodyObject(boxes_[a].body, ownA), ownB);
            add(&ownB, ownA);
            add(bodyObject(boxes_[b].body, ownB), ownA);
        }
    }
    adopting_.clear();
}

bool PhysicsWorld::objectsBeginOrEnd(const Event& ev, GameObject& receiver, GameObject& other) {
    if (ev.kind == EventKind::CollisionEnter)
        return true;
    auto joins = [&](const Touch& t) {
        return t.receiver.get() == &receiver && t.other.get() == &other;
    };
    if (ev.kind == EventKind::TriggerEnter) {
        if (!carriesSeveral(receiver) && !carriesSeveral(other))
            return true;
        const bool first = std::none_of(touches_.begin(), touches_.end(), joins);
        touches_.push_back({Ref<GameObject>(receiver), Ref<GameObject>(other), ev.key});
        return first;
    }
    // An exit: the last overlap between the two ends the touch.
    const auto it = std::find_if(touches_.begin(), touches_.end(),
                                 [&](const Touch& t) { return t.key == ev.key && joins(t); });
    if (it == touches_.end())
        return true;
    touches_.erase(it);
    return std::none_of(touches_.begin(), touches_.end(), joins);
}

void PhysicsWorld::notify(const Event& ev, const Ref<Collider>& self, const Ref<Rigidbody>& body,
                          const Ref<Collider>& other) {
    // The first side's handlers may have freed this one (a scene cleared at once).
    Collider* me = self.get();
    Collider* them = other.get();
    if (me == nullptr || them == nullptr)
        return;
    const Ref<GameObject> own(me->gameObject());
    GameObject& otherObject = them->gameObject();
    Ref<GameObject> bodyObject;
    if (const Rigidbody* b = body.get(); b != nullptr && &b->gameObject() != own.get())
        bodyObject = Ref<GameObject>(b->gameObject());
    const bool toOwn = objectsBeginOrEnd(ev, *own.get(), otherObject);
    const bool toBody = bodyObject && objectsBeginOrEnd(ev, *bodyObject.get(), otherObject);
    const EventKind kind = ev.kind;
    auto hook = [kind](Component& c, Collider& met) {
        switch (kind) {
        case EventKind::TriggerEnter:
            c.onTriggerEnter(met);
            break;
        case EventKind::TriggerExit:
            c.onTriggerExit(met);
            break;
        case EventKind::CollisionEnter:
            c.onCollisionEnter(met);
            break;
        }
    };
    if ((!toOwn || notifyObject(own, other, hook)) && toBody)
        notifyObject(bodyObject, other, hook);
}

// ---------------------------------------------------------------- queries

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 centre, float radius) const {
    std::vector<Collider*> out;
    const SphereShape probe{centre, std::abs(radius)};
    const Aabb probeBounds = probe.bounds();
    for (const ColliderSlot& slot : colliders_) {
        Collider* c = slot.collider;
        if (c == nullptr || destroyPendingInHierarchy(c->gameObject()))
            continue;
        const WorldShape shape = c->worldShape();
        if (!shape.bounds().intersects(probeBounds))
            continue;
        const bool hit = shape.kind == WorldShape::Kind::Sphere ? overlaps(probe, shape.sphere)
                                                                : overlaps(probe, shape.box);
        if (hit)
            out.push_back(c);
    }
    return out;
}

} // namespace eng
