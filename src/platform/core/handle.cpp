#include "platform/core/handle.hpp"

#include <vector>

namespace eng::slots {
namespace {
// The game runs on one thread; one table serves every world, so handles never collide.
struct Table {
    std::vector<std::uint32_t> generations{0}; // slot 0 is never handed out
    std::vector<std::uint32_t> free;
};
Table& table() {
    static Table t;
    return t;
}
} // namespace

Handle acquire() {
    Table& t = table();
    if (!t.free.empty()) {
        std::uint32_t index = t.free.back();
        t.free.pop_back();
        return {index, t.generations[index]};
    }
    t.generations.push_back(1);
    return {static_cast<std::uint32_t>(t.generations.size() - 1), 1};
}

void release(Handle h) {
    Table& t = table();
    if (!alive(h))
        return;
    // Skip 0 on wrap-around so a default handle never matches.
    std::uint32_t next = t.generations[h.index] + 1;
    t.generations[h.index] = next == 0 ? 1 : next;
    t.free.push_back(h.index);
}

bool alive(Handle h) {
    const Table& t = table();
    return h.generation != 0 && h.index < t.generations.size() &&
           t.generations[h.index] == h.generation;
}

} // namespace eng::slots
