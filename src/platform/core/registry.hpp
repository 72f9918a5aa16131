#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/prefetch.hpp"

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
        forEach(std::forward<F>(f), [](const T&) {});
    }
    // The same, calling ahead(const T&) on a live component some entries before f reaches it,
    // to ask for the memory f will read outside the component and its object.
    template <class F, class Ahead> void forEach(F&& f, Ahead&& ahead) {
        std::size_t kept = 0;
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            // A crowd's components and objects lie all over memory: each is asked for a few
            // entries early, its object once the component's pointer to it has come.
            if (i + 2 * kAhead < n)
                prefetchBytes(entries_[i + 2 * kAhead].component, sizeof(T));
            if (i + kAhead < n && slots::alive(entries_[i + kAhead].handle)) {
                const T& next = *entries_[i + kAhead].component;
                prefetchBytes(&next.gameObject(), sizeof(GameObject));
                ahead(next);
            }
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
    static constexpr std::size_t kAhead = 8;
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
