/*
 * Turns the formations JSON into named lists of slots, reporting faults to the caller's Problems
 * and carrying on. Whatever the text holds, the result has a formation named "single", which
 * compile() falls back on for events that name none.
 */
#include <algorithm>
#include <cstddef>

#include "content/timeline/timeline.hpp"

namespace content::timeline {
namespace {

using eng::data::Object;
using eng::data::Value;

constexpr std::size_t kMaxSlots = 64;
constexpr int kMaxPointOffset = 64;
constexpr float kMaxBeats = 256.0f;

} // namespace

std::vector<Formation> readFormations(std::string_view text, std::string label,
                                      eng::data::Problems& problems) {
    std::vector<Formation> out;
    // Empty text is not parsed, so it adds no problem and the result is just the built-in
    // "single".
    if (!text.empty()) {
        eng::data::Document doc(text, std::move(label), problems);
        Object root = doc.root();
        if (std::optional<Object> all = root["formations"].object()) {
            for (const std::string& name : all->keys()) {
                Value list = (*all)[name];
                Formation f{name, {}};
                for (const Value& item : list.items(kMaxSlots)) {
                    std::optional<Object> o = item.object();
                    if (!o)
                        continue;
                    f.slots.push_back({(*o)["point"].whole(0, -kMaxPointOffset, kMaxPointOffset),
                                       (*o)["beat"].number(0.0f, 0.0f, kMaxBeats)});
                }
                // Items that are not objects were skipped above, so a list of nothing else is
                // dropped here too.
                if (f.slots.empty())
                    list.problem("holds no enemy; the formation is left out");
                else
                    out.push_back(std::move(f));
            }
        }
    }
    const bool single =
        std::any_of(out.begin(), out.end(), [](const Formation& f) { return f.name == "single"; });
    if (!single)
        out.push_back({"single", {{0, 0.0}}});
    return out;
}

} // namespace content::timeline
