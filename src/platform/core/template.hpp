#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace eng {

class GameObject;
class World;

// An object template: a named builder of an object tree. World::instantiate makes a copy.
struct Template {
    std::string name;
    std::function<GameObject&(World&)> build;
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
