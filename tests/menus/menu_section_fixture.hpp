#pragma once
#include <initializer_list>
#include <map>
#include <string>

#include "audio/audio_button_click.hpp"
#include "flow/scene_loading.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/ui/widgets.hpp"
#include "support/scene_fixture.hpp"

// A "Menu" scene with the click player and one section panel filled by `section`, beside
// stand-in scenes for "Loader" and the levels named, each counting its builds.
class MenuSectionFixture : public SceneFixture {
protected:
    using Section = void (*)(eng::World&, eng::GameObject&);

    void registerScenes(const char* panelName, Section section,
                        std::initializer_list<const char*> levels) {
        // The builder runs at each later load and keeps panelName as a bare pointer, so the name
        // must outlive the object, as a string literal does.
        eng::scenes(world).add({"Menu",
                                [this, panelName, section](eng::World& w) {
                                    eng::GameObject& t = w.createObject("_TransportManager");
                                    t.addComponent<eng::AudioSource>();
                                    // Sound 3 is long, so each launch's stays in the list.
                                    t.addComponent<AudioButtonClick>().buttonPressed = {
                                        nullptr, nullptr, nullptr, launchSound};
                                    eng::GameObject& panel = w.createObject(panelName);
                                    panel.addComponent<eng::PanelAlpha>();
                                    section(w, panel);
                                },
                                {}});
        for (const char* name : {"Loader"})
            addCountingScene(name);
        for (const char* name : levels)
            addCountingScene(name);
    }
    void openMenu() {
        eng::scenes(world).loadNow(world, eng::scenes(world).buildIndexOf("Menu"));
        stepFrames(1);
    }

    // How often the launch sound was started, as long as the menu is up.
    int launchSounds() {
        eng::GameObject* t = world.find("_TransportManager");
        // -1 keeps a missing player apart from a silent one, so a test that expects 0 fails if the
        // menu has gone.
        if (t == nullptr)
            return -1;
        int n = 0;
        for (const auto& shot : t->getComponent<eng::AudioSource>()->oneShots())
            n += shot.clip == launchSound ? 1 : 0;
        return n;
    }
    template <class T> T& on(const std::string& name) {
        eng::GameObject* o = world.find(name);
        T* c = o ? o->getComponent<T>() : nullptr;
        // A missing object and a missing component end the same way, and Google Test reports the
        // exception as a failure.
        if (c == nullptr)
            throw std::runtime_error("no " + name);
        return *c;
    }
    std::string textOf(const std::string& name) { return on<eng::Text>(name).text; }
    bool shown(const std::string& name) { return world.find(name) != nullptr; }

    // A scene never built reads as 0, since operator[] adds a zero entry for an unknown name.
    std::map<std::string, int> builds;
    eng::ClipRef launchSound = eng::AudioClip::silent("Launch", 30.0);

private:
    void addCountingScene(const char* name) {
        eng::scenes(world).add(
            {name, [this, n = std::string(name)](eng::World&) { ++builds[n]; }, {}});
    }
};
