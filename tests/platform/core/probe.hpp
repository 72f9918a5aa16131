#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/world.hpp"
#include "support/scene_fixture.hpp"

// Hooks as they ran, "label.hook", in order.
using Journal = std::vector<std::string>;

// A behaviour that writes every hook it gets into a journal and can run a scripted action in
// any of them, so a test can stage the awkward cases (a hook that destroys its own object...).
class Probe : public eng::Component {
public:
    Probe(Journal& journal, std::string label)
        : journal_(&journal)
        , label_(std::move(label)) {}

    // Keyed by hook name ("update", "onEnable", "call fire"...).
    std::map<std::string, std::function<void(Probe&)>, std::less<>> actions;
    // The names callMethod answers to.
    std::set<std::string, std::less<>> methods;

    void awake() override { hit("awake"); }
    void onEnable() override { hit("onEnable"); }
    void start() override { hit("start"); }
    void fixedUpdate() override { hit("fixedUpdate"); }
    void update() override { hit("update"); }
    void lateUpdate() override { hit("lateUpdate"); }
    void onDisable() override { hit("onDisable"); }
    void onDestroy() override { hit("onDestroy"); }
    bool callMethod(std::string_view name) override {
        if (!methods.contains(name))
            return false;
        hit("call " + std::string(name));
        return true;
    }

    const std::string& label() const { return label_; }

private:
    void hit(const std::string& hook) {
        journal_->push_back(label_ + "." + hook);
        if (auto it = actions.find(hook); it != actions.end()) {
            auto action = it->second; // the action may replace itself
            action(*this);
        }
    }

    Journal* journal_;
    std::string label_;
};

class ProbeFixture : public SceneFixture {
protected:
    Probe& addProbe(eng::GameObject& o, std::string label) {
        return o.addComponent<Probe>(journal, std::move(label));
    }
    // A new object carrying a probe labelled with the object's name.
    Probe& probeObject(const std::string& name, eng::GameObject* parent = nullptr) {
        return addProbe(makeObject(name, parent), name);
    }
    // The journal without the per-frame hooks, to read the lifecycle on its own.
    Journal lifecycle() const {
        Journal out;
        for (const auto& e : journal)
            if (!e.ends_with(".update") && !e.ends_with(".lateUpdate") &&
                !e.ends_with(".fixedUpdate"))
                out.push_back(e);
        return out;
    }
    long count(std::string_view entry) const {
        long n = 0;
        for (const auto& e : journal)
            n += e == entry ? 1 : 0;
        return n;
    }

    Journal journal;
};
