#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/system.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/geometry.hpp"
#include "platform/physics/rigidbody.hpp"

namespace eng {

class GameObject;
class World;

// The world's kinematic physics. Each fixed step it moves the bodies by their velocity, finds
// the overlapping collider pairs and tells the objects involved:
//   - a pair counts when at least one collider has an attached Rigidbody and the two are not
//     on one object or one body;
//   - with a trigger on either side: onTriggerEnter on the first step of the overlap,
//     onTriggerExit on the first step without it;
//   - between two solid colliders: onCollisionEnter once when the contact begins (they pass
//     through each other, nothing pushes back).
// Every enabled component of each collider's object hears about it, and those of the body's
// object when the body sits on an ancestor. Events go out in collider registration order, so
// runs replay exactly.
//
// Triggers count per object, not per collider: an object hears one onTriggerEnter when it
// begins to touch another object, however many colliders of either join them, and one
// onTriggerExit when the last of those overlaps ends (a boss with a body and a hit box takes
// one wall, one lance, one ram). An object carries several colliders from the step after a
// second one of its own signs in; a body's object hears the colliders below it the same way
// once it carries several of its own.
//
// Layers: each collider belongs to a layer (0 to 31), that of the nearest object from its own
// up its parents whose tag has been given one, else layer 0. A pair whose layers do not meet is
// never found: no event, no contact. Every two layers meet until told otherwise. The layer is
// read when the collider is enabled, so a tag given a layer later counts from then on.
//
// Leaving: a collider that is disabled or destroyed while touching just drops its contacts,
// with no exit. An object whose destruction is pending is out of the physics at once: it hears
// nothing more, and the events of this step that involve it are dropped (a bullet spent on one
// enemy does not also hit the next).
class PhysicsWorld : public System {
public:
    struct StepStats {
        std::size_t colliders = 0;      // taking part in the last step
        std::size_t cellEntries = 0;    // grid cells filled, summed over colliders
        std::size_t candidatePairs = 0; // pairs that reached the exact test
        std::size_t contacts = 0;
        std::size_t events = 0;
        float cellSize = 0;
    };

    static constexpr int kLayers = 32;

    void fixedStep(World& world) override;

    // Colliders on objects tagged `tag` (or under one) join `layer`; out of range: ignored.
    void setLayerOfTag(std::string_view tag, int layer);
    void setLayersMeet(int a, int b, bool meet);
    bool layersMeet(int a, int b) const;
    // The layer a collider is in now (as it would be when enabled next).
    int layerOf(const Collider& c) const;

    // Every active, enabled collider (triggers too) touching the sphere, in registration
    // order. Each collider is one result, so an object with two colliders shows up twice.
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius) const;

    // Calls `visit(Collider&)` for every enabled collider in `layer`, in registration order: a
    // look at one kind of thing without walking the scene.
    template <class F> void forEachInLayer(int layer, F&& visit) const {
        for (const ColliderSlot& slot : colliders_)
            if (slot.collider != nullptr && static_cast<int>(slot.layer) == layer)
                visit(*slot.collider);
    }

    // Side of the broadphase grid's cells; 0 (the default) sizes them every step from the
    // colliders present.
    void setCellSize(float size) { fixedCellSize_ = size > 0 ? size : 0; }

    std::size_t colliderCount() const { return colliders_.size() - deadColliders_; }
    std::size_t bodyCount() const { return bodies_.size() - deadBodies_; }
    std::size_t contactCount() const { return contacts_.size(); }
    const StepStats& lastStep() const { return stats_; }

private:
    friend class Collider;
    friend class Rigidbody;

    struct ColliderSlot {
        Collider* collider; // null once unregistered
        std::uint32_t serial;
        std::uint32_t layer;
    };
    struct BodySlot {
        Rigidbody* body; // null once unregistered
        std::uint32_t serial;
        const GameObject* object;
    };
    // A collider as the broadphase sees it during one step, split by the passes that read it.
    struct Proxy { // the exact test and the events
        WorldShape shape;
        Collider* collider;
        std::uint32_t serial;
        bool trigger;
    };
    struct ProxyBox { // the quick rejections
        Aabb bounds;
        const GameObject* object;
        Rigidbody* body;
        std::uint32_t layer;
    };
    struct CellRange { // on the grid's two axes; empty for a collider too big for the grid
        int min[2];
        int max[2];
        bool empty() const { return min[0] > max[0]; }
    };
    struct PlaneBox { // bounds on the grid's two axes, and the layers
        float lo[2];
        float hi[2];
        std::uint32_t layerBit; // 1 << layer
        std::uint32_t meets;    // the layers this one meets, a bit each
    };
    struct CellItem {
        std::uint32_t proxy;
        int minX, minY; // the proxy's first cell, to place pairs without a lookup
        std::uint32_t layer;
    };
    struct BodyEntry {
        const GameObject* object = nullptr;
        std::uint32_t slot = 0; // in bodies_
    };
    struct Pair {
        std::uint64_t key;  // lower serial in the high half
        std::uint32_t a, b; // proxies
    };
    struct Contact {
        std::uint64_t key; // lower serial in the high half
        bool trigger;
        bool fresh = false; // began this step
    };
    enum class EventKind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
    struct Event {
        EventKind kind;
        std::uint64_t key;
        Ref<Collider> a, b; // a has the lower serial
        Ref<Rigidbody> bodyA, bodyB;
    };

    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& b);
    void remove(Rigidbody& b);
    void compact();

    void moveBodies(float dt);
    void buildProxies();
    void indexBodies();
    const BodySlot* bodyOn(const GameObject& o) const;
    void chooseGridAxes();
    float chooseCellSize();
    void placeOnGrid(float inverseCell);
    void findContacts();
    void pairCrowdedCell(std::uint32_t begin, std::uint32_t end, int x, int y);
    void testPair(std::uint32_t i, std::uint32_t j);
    void sortFound();
    std::size_t proxyOf(std::uint32_t serial) const;
    Event event(EventKind kind, std::uint64_t key, std::size_t a, std::size_t b) const;
    void diffContacts();
    static bool liveAs(const Collider* c, std::uint32_t serial);
    void deliver();
    void notify(const Event& ev, const Ref<Collider>& self, const Ref<Rigidbody>& body,
                const Ref<Collider>& other);
    // Whether `receiver` is told of this trigger event about `other`, keeping the touches of
    // objects that carry several colliders.
    bool objectsBeginOrEnd(const Event& ev, GameObject& receiver, GameObject& other);
    bool carriesSeveral(const GameObject& o) const;
    void forgetTouches(std::uint64_t key);
    // Counts the overlaps an object that now carries several colliders already had.
    void adoptTouches();

    std::array<std::uint32_t, kLayers> meets_ = filledMasks();
    std::vector<std::pair<std::string, int>> tagLayers_;

    static std::array<std::uint32_t, kLayers> filledMasks() {
        std::array<std::uint32_t, kLayers> m{};
        m.fill(~std::uint32_t{0});
        return m;
    }

    std::vector<ColliderSlot> colliders_; // registration order
    std::vector<BodySlot> bodies_;        // registration order
    std::size_t deadColliders_ = 0;
    std::size_t deadBodies_ = 0;
    std::uint32_t nextSerial_ = 1;
    float fixedCellSize_ = 0;

    std::vector<Contact> contacts_; // current, sorted by key
    StepStats stats_;

    // Objects that carry several colliders, and the trigger overlaps that join one of them to
    // another object: the only ones whose events need counting per object. Both stay short.
    std::vector<Ref<GameObject>> several_;
    std::vector<Ref<GameObject>> adopting_; // joined several_ since the last step
    struct Touch {
        Ref<GameObject> receiver, other;
        std::uint64_t key;
    };
    std::vector<Touch> touches_;

    // Per-step scratch, kept to save allocations.
    std::vector<Proxy> proxies_;
    std::vector<ProxyBox> boxes_;
    std::vector<CellRange> ranges_;
    std::vector<PlaneBox> planeBoxes_;
    std::vector<std::uint32_t> bigProxies_;
    std::vector<std::uint32_t> cellStart_;
    std::vector<CellItem> cellItems_;
    std::vector<CellItem> crowdScratch_;
    std::vector<std::int64_t> cellScratch_;
    std::vector<BodyEntry> bodyTable_;
    std::vector<float> sizes_;
    std::vector<Pair> found_, foundScratch_;
    std::vector<std::uint32_t> pairStart_;
    std::vector<Contact> next_;
    std::vector<Event> events_;
    int gridAxes_[2] = {0, 1};
    int gridSize_[2] = {1, 1};
};

// The world's physics, made on first use.
PhysicsWorld& physics(World& world);

} // namespace eng
