#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace eng {

// A list of listeners called in the order they were added (button clicks, value changes).
template <class... Args> class Event {
public:
    void addListener(std::function<void(Args...)> listener) {
        listeners_.push_back(std::move(listener));
    }
    void removeAllListeners() { listeners_.clear(); }
    void invoke(Args... args) const {
        // A listener may add another; it is called from the next invocation on.
        const auto copy = listeners_;
        for (const auto& l : copy)
            l(args...);
    }
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<std::function<void(Args...)>> listeners_;
};

} // namespace eng
