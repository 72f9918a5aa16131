/*
 * Turns the JSON description of a state machine into a Controller. Names become indices as they
 * are read, so the order of the sections matters: triggers and clips come before the states that
 * use clips, and states before the transitions and the entry that point at them. A faulty item is
 * reported on its own value and skipped, and reading goes on with the next. The result is never
 * null, though it can be a controller without states.
 */
#include "content/enemies/animation_data.hpp"

#include <string>
#include <vector>

namespace content::enemies {
namespace {

using eng::data::Object;
using eng::data::Value;
namespace anim = eng::anim;

// Limits handed to the JSON reader: items in a list, keys in a track, seconds in a clip, and the
// size of offsets and angles.
constexpr std::size_t kMaxItems = 64;
constexpr std::size_t kMaxKeys = 256;
constexpr float kMaxLength = 600.0f;
constexpr float kMaxOffset = 100.0f;
constexpr float kMaxDegrees = 3600.0f;

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The keys of one object's motion: each key may give a position, a rotation or both.
void readKeys(const Value& list, float length, anim::Track& track) {
    // Positions and rotations go to separate lists, so their key times need not match. A key with
    // both adds one entry to each, at the same time.
    for (const Value& item : list.items(kMaxKeys)) {
        std::optional<Object> key = item.object();
        if (!key)
            continue;
        const float time = (*key)["time"].number(0.0f, 0.0f, length);
        if (Value p = (*key)["position"]; p.present())
            track.position.push_back({time, p.vec3({}, kMaxOffset)});
        if (Value r = (*key)["rotation"]; r.present())
            track.rotation.push_back({time, r.vec3({}, kMaxDegrees)});
        if (!key->has("position") && !key->has("rotation"))
            key->problem("gives neither \"position\" nor \"rotation\"; it moves nothing");
    }
}

// The length is read before any keys because it is the upper bound for their times: in a clip of 2
// seconds a key's time is read against the range 0 to 2.
anim::Clip readClip(const std::string& name, Object& f) {
    anim::Clip clip;
    clip.name = name;
    clip.length = f["length"].number(1.0f, 0.05f, kMaxLength);
    clip.loop = f["loop"].flag(false);
    if (Value keys = f["keys"]; keys.present()) {
        // This track keeps its default target, which stands for the animated object itself; the
        // tracks below name theirs.
        anim::Track own;
        readKeys(keys, clip.length, own);
        clip.tracks.push_back(std::move(own));
    }
    for (const Value& item : f["tracks"].items(kMaxItems)) {
        std::optional<Object> t = item.object();
        if (!t)
            continue;
        anim::Track track;
        track.target = (*t)["target"].text("");
        readKeys((*t)["keys"], clip.length, track);
        clip.tracks.push_back(std::move(track));
    }
    return clip;
}

// A name that must be one the controller has; -1, reported, when it is not.
int named(const Value& v, int found, const char* what) {
    // A value that is absent gives -1 without a message, which lets optional names such as a
    // state's clip be left out.
    if (found < 0 && v.present())
        v.problem(quoted(v.text("")) + " is not a " + what + " of this machine");
    return found;
}

} // namespace

std::shared_ptr<anim::Controller> readController(Object& f, const BehaviourReader& behaviours) {
    auto c = std::make_shared<anim::Controller>();
    for (const Value& t : f["triggers"].items(kMaxItems)) {
        const std::string name = t.text("");
        // Refusing empty names here and for states means that a lookup with "", the text used for
        // an absent value, finds none of them.
        if (name.empty() || c->findTrigger(name) >= 0)
            t.problem("is empty or named twice; left out");
        else
            c->addTrigger(name);
    }
    if (std::optional<Object> clips = f["clips"].object())
        for (const std::string& name : clips->keys())
            if (std::optional<Object> clip = (*clips)[name].object())
                c->addClip(readClip(name, *clip));

    for (const Value& item : f["states"].items(kMaxItems)) {
        std::optional<Object> s = item.object();
        if (!s)
            continue;
        const std::string name = (*s)["name"].text("");
        if (name.empty() || c->findState(name) >= 0) {
            s->problem("has no name or one taken; the state is left out");
            continue;
        }
        const Value clipName = (*s)["clip"];
        const int clip = named(clipName, c->findClip(clipName.text("")), "clip");
        // An unknown clip does not cost the state: it is added with clip -1, so transitions that
        // name it still resolve.
        const int state = c->addState(name, clip, (*s)["speed"].number(1.0f, 0.01f, 100.0f));
        for (const Value& b : (*s)["behaviours"].items(kMaxItems)) {
            std::optional<Object> fields = b.object();
            if (!fields)
                continue;
            const std::string kind = (*fields)["kind"].text("");
            // behaviours may be an empty function; each behaviour listed is then reported and left
            // out, and the state stays.
            std::optional<anim::BehaviourFactory> make =
                behaviours ? behaviours(kind, *fields) : std::nullopt;
            if (make)
                c->addBehaviour(state, std::move(*make));
            else
                (*fields)["kind"].problem(quoted(kind) + " is not a state behaviour; left out");
        }
    }
    // Without states no transition or entry could resolve, so this returns early with one message
    // instead of one for each of them.
    if (c->states().empty()) {
        f.problem("has no state: the enemy stays where it is");
        return c;
    }

    for (const Value& item : f["transitions"].items(kMaxItems)) {
        std::optional<Object> t = item.object();
        if (!t)
            continue;
        const Value from = (*t)["from"], to = (*t)["to"], trigger = (*t)["trigger"];
        anim::Transition tr;
        tr.from = named(from, c->findState(from.text("")), "state");
        tr.to = named(to, c->findState(to.text("")), "state");
        tr.trigger =
            trigger.present() ? named(trigger, c->findTrigger(trigger.text("")), "trigger") : -1;
        tr.atEnd = (*t)["atEnd"].flag(false);
        // A trigger that is named but unknown drops the transition even when atEnd is true. An
        // absent trigger is allowed through with -1, and addTransition then decides whether atEnd
        // is enough.
        if (tr.from < 0 || tr.to < 0 || (trigger.present() && tr.trigger < 0))
            t->problem("cannot be taken; left out");
        else if (!c->addTransition(tr))
            t->problem("needs a trigger or \"atEnd\": it would be taken on every frame; left out");
    }
    // With no entry, or an unknown one, the controller keeps the entry state it already has.
    if (const Value entry = f["entry"]; entry.present()) {
        const int state = named(entry, c->findState(entry.text("")), "state");
        if (state >= 0)
            c->setEntryState(state);
    }
    return c;
}

} // namespace content::enemies
