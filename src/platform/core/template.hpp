#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace eng {

class GameObject;
class World;

// The builder of a template's object tree. Copies share one builder, so a behaviour that keeps
// a template (an explosion to make, a stone to drop) copies no captured state when it is made.
class TemplateBuilder {
public:
    using Function = std::function<GameObject&(World&)>;
    template <class F>
    static constexpr bool kBuilds = !std::is_same_v<std::remove_cvref_t<F>, TemplateBuilder> &&
                                    std::is_constructible_v<Function, F>;

    TemplateBuilder() = default;
    // Implicit, so that a template is written {name, builder}.
    template <class F, std::enable_if_t<kBuilds<F>, int> = 0>
    TemplateBuilder(F&& f) // NOLINT(google-explicit-constructor)
        : f_(makeShared(Function(std::forward<F>(f)))) {}

    // An empty builder throws, as an empty std::function does.
    GameObject& operator()(World& world) const {
        if (!f_)
            throw std::bad_function_call();
        return (*f_)(world);
    }
    explicit operator bool() const { return f_ != nullptr; }

private:
    static std::shared_ptr<const Function> makeShared(Function f) {
        return f ? std::make_shared<const Function>(std::move(f)) : nullptr;
    }
    std::shared_ptr<const Function> f_;
};

// An object template: a named builder of an object tree. World::instantiate makes a copy.
struct Template {
    std::string name;
    TemplateBuilder build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// Templates that can be loaded by name, as wave files name their enemies.
class TemplateLibrary {
public:
    void add(Template t) {
        std::string key = t.name;
        templates_[std::move(key)] = std::move(t);
    }
    const Template* find(std::string_view name) const {
        auto it = templates_.find(name);
        return it == templates_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Template, std::less<>> templates_;
};

} // namespace eng
