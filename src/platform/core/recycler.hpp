#pragma once
#include <cstddef>
#include <new>

namespace eng {

// Storage for the engine's small, short-lived things (scene objects, components, their lists,
// particles), kept on free lists by size when they go instead of going back to the heap. A
// level that makes and destroys the same kinds of shots, stones and explosions all the time
// stops asking the heap for memory once it has warmed up: instantiate and destroy reuse it.
namespace recycler {
void* take(std::size_t bytes);
void give(void* p, std::size_t bytes) noexcept;
} // namespace recycler

// A standard allocator over the recycler, for the engine's own containers.
template <class T> struct Recycling {
    using value_type = T;
    Recycling() = default;
    template <class U> Recycling(const Recycling<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(recycler::take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { recycler::give(p, n * sizeof(T)); }
    friend bool operator==(const Recycling&, const Recycling&) { return true; }
};

// Class-level new and delete over the recycler; a class inherits them.
#define ENG_RECYCLED_STORAGE                                                                       \
    static void* operator new(std::size_t bytes) {                                                 \
        return ::eng::recycler::take(bytes);                                                       \
    }                                                                                              \
    static void operator delete(void* p, std::size_t bytes) noexcept {                             \
        ::eng::recycler::give(p, bytes);                                                           \
    }

} // namespace eng
