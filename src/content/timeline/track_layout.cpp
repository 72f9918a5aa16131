/*
 * Reads a track layout from text and finds its sections by name. Once the document is accepted,
 * readTrackLayout takes the track's own values and then the sections, reporting problems as it
 * goes instead of stopping at the first. A faulty section is merely left out, but an unusable bpm
 * or length, or no section left at the end, gives nullopt.
 */
#include <algorithm>
#include <cstddef>

#include "content/timeline/timeline.hpp"

namespace content::timeline {
namespace {

using eng::data::Object;
using eng::data::Value;

constexpr std::size_t kMaxSections = 256;
constexpr float kMaxSeconds = 36000.0f;
constexpr int kMaxBars = 100000;

} // namespace

// The result points into `sections` itself, so it must not be kept across a change to that
// container.
const Section* TrackLayout::find(std::string_view name) const {
    for (const Section& s : sections)
        if (s.name == name)
            return &s;
    return nullptr;
}

std::optional<TrackLayout> readTrackLayout(std::string_view text, std::string label,
                                           eng::data::Problems& problems) {
    eng::data::Document doc(text, std::move(label), problems);
    if (!doc.ok())
        return std::nullopt;
    Object root = doc.root();
    TrackLayout t;
    t.track = root["track"].text("");
    t.beatsPerBar = root["beatsPerBar"].whole(4, 1, 64);
    t.barSeconds = root["barSeconds"].number(0.0f, 0.0f, kMaxSeconds);
    bool usable = true;
    const auto required = [&](const char* key, double& field) {
        Value v = root[key];
        if (!v.present())
            root.problem(std::string("has no \"") + key + "\"; the layout can't be used");
        field = v.number(0.0f, 0.0f, kMaxSeconds);
        // A missing value was already reported above, so only a present one gets this second
        // message; both refuse the layout.
        if (field <= 0.0) {
            if (v.present())
                v.problem("must be above 0; the layout can't be used");
            usable = false;
        }
    };
    required("bpm", t.bpm);
    required("length", t.length);

    for (const Value& item : root["sections"].items(kMaxSections)) {
        std::optional<Object> o = item.object();
        if (!o)
            continue;
        Section s;
        s.name = (*o)["name"].text("");
        s.start = (*o)["start"].number(0.0f, 0.0f, kMaxSeconds);
        s.end = (*o)["end"].number(0.0f, 0.0f, kMaxSeconds);
        s.firstBar = (*o)["firstBar"].whole(0, 0, kMaxBars);
        s.bars = (*o)["bars"].whole(0, 0, kMaxBars);
        // Names are compared with accepted sections only: the first usable "intro" wins, and one
        // left out for having 0 bars doesn't block a later "intro". A section with start 10 and
        // end 10 is left out too.
        if (s.name.empty())
            o->problem("has no name; the section is left out");
        else if (t.find(s.name) != nullptr)
            o->problem("\"" + s.name + "\" is a name taken; the section is left out");
        else if (s.bars < 1 || s.end <= s.start)
            o->problem("\"" + s.name + "\" holds no bar; the section is left out");
        else
            t.sections.push_back(std::move(s));
    }
    if (t.sections.empty()) {
        root.problem("has no usable section; the layout can't be used");
        usable = false;
    }
    if (!usable)
        return std::nullopt;
    return t;
}

} // namespace content::timeline
