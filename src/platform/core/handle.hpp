#pragma once
#include <cstdint>

namespace eng {

// A generation-checked slot id. Every scene object and component owns one for its life; a
// handle whose generation no longer matches its slot belongs to something already destroyed.
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 never names a live slot
    friend bool operator==(Handle, Handle) = default;
};

namespace slots {
Handle acquire();
void release(Handle h);
bool alive(Handle h);
} // namespace slots

// Base of everything a weak reference may point at.
class Tracked {
public:
    Tracked()
        : handle_(slots::acquire()) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    Handle handle() const { return handle_; }

protected:
    ~Tracked() { slots::release(handle_); }

private:
    Handle handle_;
};

// Weak reference to a scene object or component: tests false once its target is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* target)
        : ptr_(target)
        , handle_(target ? target->handle() : Handle{}) {}
    Ref(T& target)
        : Ref(&target) {}
    template <class U>
    Ref(const Ref<U>& other)
        : ptr_(other.get())
        , handle_(ptr_ ? ptr_->handle() : Handle{}) {}

    T* get() const { return slots::alive(handle_) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() { *this = Ref(); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }

private:
    T* ptr_ = nullptr;
    Handle handle_;
};

} // namespace eng
