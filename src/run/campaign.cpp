#include "run/campaign.hpp"

#include <algorithm>

namespace run {
namespace {

// Whether the selection can show position `position` of chapter `chapter`: the chapter is
// listed, the position's key is 1 and the arrows reach it from where the selection lands (the
// first level, or the last once the finale is open).
template <class Unlocked>
bool selectable(const Campaign& campaign, int chapter, int position, Unlocked unlocked) {
    if (chapter < 0 || chapter >= static_cast<int>(campaign.chapters.size()))
        return false;
    const Chapter& c = campaign.chapters[static_cast<std::size_t>(chapter)];
    const std::string level = c.at(position);
    if (level.empty() || !unlocked(level) || (!c.listedBy.empty() && !unlocked(c.listedBy)))
        return false;
    // Each step of an arrow needs the key of the position it goes to.
    const auto open = [&](int from, int to) {
        for (int p = from; p <= to; ++p)
            if (!unlocked(c.at(p)))
                return false;
        return true;
    };
    const bool finaleOpen = !c.finale.empty() && unlocked(c.finale);
    const int last = c.count() - 1;
    return open(0, position) ||
           (finaleOpen && open(std::min(position, last), std::max(position, last)));
}

} // namespace

std::string Chapter::at(int position) const {
    if (position >= 0 && position < count())
        return levels[static_cast<std::size_t>(position)];
    return position == count() ? finale : std::string();
}

int Chapter::positionOf(std::string_view level) const {
    for (int p = 0; p <= count(); ++p)
        if (at(p) == level && !level.empty())
            return p;
    return -1;
}

std::vector<std::string> Campaign::levels() const {
    std::vector<std::string> out;
    for (const Chapter& c : chapters) {
        out.insert(out.end(), c.levels.begin(), c.levels.end());
        if (!c.finale.empty())
            out.push_back(c.finale);
    }
    return out;
}

const std::vector<std::string>& Campaign::unlocksOf(std::string_view level) const {
    static const std::vector<std::string> none;
    const auto it = unlocks.find(level);
    return it == unlocks.end() ? none : it->second;
}

int Campaign::chapterOf(std::string_view level) const {
    for (std::size_t c = 0; c < chapters.size(); ++c)
        if (chapters[c].positionOf(level) >= 0)
            return static_cast<int>(c);
    return -1;
}

std::string Campaign::firstLevel() const {
    return chapters.empty() ? std::string() : chapters.front().at(0);
}

bool Reach::has(std::string_view key) const {
    return std::find(unlocked.begin(), unlocked.end(), key) != unlocked.end();
}

bool Reach::canSelect(std::string_view level) const {
    return std::find(selectable.begin(), selectable.end(), level) != selectable.end();
}

Reach reachFromNewStore(const Campaign& campaign) {
    Reach out;
    if (!campaign.firstLevel().empty())
        out.unlocked.push_back(campaign.firstLevel());
    const auto isUnlocked = [&out](const std::string& key) { return out.has(key); };
    // Each pass wins every level it can select; a pass that opens nothing new is the last.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t c = 0; c < campaign.chapters.size(); ++c) {
            const Chapter& chapter = campaign.chapters[c];
            for (int p = 0; p <= chapter.count(); ++p) {
                const std::string level = chapter.at(p);
                if (out.canSelect(level) ||
                    !selectable(campaign, static_cast<int>(c), p, isUnlocked))
                    continue;
                out.selectable.push_back(level);
                for (const std::string& key : campaign.unlocksOf(level))
                    if (!out.has(key))
                        out.unlocked.push_back(key);
                grew = true;
            }
        }
    }
    return out;
}

} // namespace run
