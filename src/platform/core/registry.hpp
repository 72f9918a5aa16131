#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"

namespace eng {

// The components of one kind that are in play, so a system visits them without walking the
// scene. A component signs in when it is enabled (add, from its onEnable); one that has been
// disabled, deactivated or destroyed, or whose object is being destroyed, drops out when the
// list is next read, and signs in again when enabled again. Entries keep their sign-in order.
//
// T needs a `bool listed_` member that this class may reach (a friend declaration).
template <class T> class Registry {
public:
    void add(T& c) {
        if (c.listed_)
            return;
        c.listed_ = true;
        // Room for a level's usual crowd from the first, so the list does not grow in play
        // each time a few more than ever before are on screen.
        if (entries_.capacity() == 0)
            entries_.reserve(kFirstRoom);
        entries_.push_back({&c, c.handle()});
    }

    // Calls f(T&) on every component in play, in sign-in order, dropping the rest on the way.
    // f must not enable components of this kind.
    template <class F> void forEach(F&& f) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const Entry e = entries_[i];
            if (!slots::alive(e.handle))
                continue;
            if (!inPlay(*e.component)) {
                e.component->listed_ = false;
                continue;
            }
            entries_[kept++] = e;
            f(*e.component);
        }
        entries_.resize(kept);
    }

    // Entries signed in, some perhaps out of play until the next read.
    std::size_t size() const { return entries_.size(); }

private:
    static constexpr std::size_t kFirstRoom = 256;
    struct Entry {
        T* component;
        Handle handle;
    };
    static bool inPlay(const T& c) {
        return c.isActiveAndEnabled() && !c.gameObject().destroyPending();
    }
    std::vector<Entry> entries_;
};

} // namespace eng
