/*
 * Turns the text of the enemy data into a list of kinds, and each kind into a template that builds
 * copies of it. Reading goes from the whole text to one enemy to one block, and each block's
 * reader may add a build step to its kind. Nothing is built while reading: the steps wait in the
 * kind and run in order whenever its template makes a copy. Faults are gathered as lines along the
 * way, so a bad block costs only that block and a bad entry only that enemy.
 */
#include "content/enemies/enemy_templates.hpp"

#include "content/data/data_files.hpp"
#include "content/drop_templates.hpp"
#include "content/enemies/enemy_shot_templates.hpp"
#include "content/pickup_templates.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/data/json_reader.hpp"

namespace content::enemies {
namespace {

using eng::data::Object;
using eng::data::Value;

// Counts the kinds kept, not the entries seen: entries left out earlier use up no room.
constexpr std::size_t kMaxKinds = 200;

// Lists the names for a fault line: canon and gun come out as "canon", "gun", and an empty list as
// the word none.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "\"" : ", \"") + n + "\"";
    return out.empty() ? "none" : out;
}

// One block of a kind: the reader of its kind, then that reader's step.
void readBlock(const BlockRegistry::Block& block, Object& fields, EnemyKind& kind) {
    // A block without kinds is looked up under an empty kind name, so the check for a missing
    // "kind" applies only to blocks that have them.
    const BlockRegistry& registry = enemyBlocks();
    std::string kindName;
    if (block.hasKinds) {
        kindName = fields["kind"].text("");
        if (kindName.empty()) {
            fields.problem("has no \"kind\" (known: " + joined(registry.kinds(block.name)) +
                           "); the block is left out");
            return;
        }
    }
    const BlockReader* reader = registry.find(block.name, kindName);
    if (reader == nullptr) {
        fields["kind"].problem("\"" + kindName + "\" is not a kind of " + block.name + " (known: " +
                               joined(registry.kinds(block.name)) + "); the block is left out");
        return;
    }
    // The reader also gets the kind's figures to write to, as the path movement does with its path
    // name. A reader that returns no step adds nothing to the build.
    if (std::optional<BuildStep> step = (*reader)(fields, kind.figures))
        kind.steps.push_back(std::move(*step));
}

// Walks the registry's blocks, not the keys of the text, so the steps keep the registry's order
// however the author arranged the fields.
EnemyKind readKind(const std::string& name, Object& blocks, eng::data::Document& empty) {
    EnemyKind kind;
    kind.name = name;
    for (const BlockRegistry::Block& block : enemyBlocks().blocks()) {
        Value value = blocks[block.name];
        if (value.present()) {
            if (std::optional<Object> fields = value.object())
                readBlock(block, *fields, kind);
            // A block that is present but not an object ends here too: it gets neither the
            // defaults nor the report of a missing block.
            continue;
        }
        if (block.required) {
            blocks.problem("has no " + block.name + " block; the enemy is built without it");
        } else if (block.implicit) {
            // An implicit block left out is read from an empty object, so its step is built from
            // the reader's own fallback values.
            Object defaults = empty.root();
            readBlock(block, defaults, kind);
        }
    }
    return kind;
}

// Enemies share one library with the drops and are found there by name, so a kind may not take the
// name of a drop.
bool reservedName(std::string_view name) {
    return name == kExplosionTemplate || name == kStoneTemplate;
}

} // namespace

std::vector<EnemyKind> readEnemyKinds(std::string_view text, std::string label,
                                      eng::data::Problems& problems) {
    std::vector<EnemyKind> out;
    eng::data::Document doc(text, label, problems);
    // Stands in for blocks that are not written. It lives as long as the loop below, which lends
    // it to each kind.
    eng::data::Document empty("{}", label, problems);
    Object root = doc.root();
    std::optional<Object> kinds = root["enemies"].object();
    if (!kinds) {
        if (!root.has("enemies"))
            root.problem("has no \"enemies\" object: no enemy can be spawned");
        return out;
    }
    for (const std::string& name : kinds->keys()) {
        Value value = (*kinds)[name];
        // Tested before the name, and the loop then stops: one line stands for all the entries
        // beyond the limit.
        if (out.size() == kMaxKinds) {
            value.problem("one kind too many (at most " + std::to_string(kMaxKinds) +
                          "); left out");
            break;
        }
        if (name.empty() || reservedName(name)) {
            value.problem("\"" + name + "\" can't name an enemy; left out");
            continue;
        }
        std::optional<Object> blocks = value.object();
        if (!blocks)
            continue;
        out.push_back(readKind(name, *blocks, empty));
    }
    return out;
}

std::vector<EnemyKind> readEnemyKinds(eng::data::Problems& problems) {
    const std::optional<std::string> text = dataFileOrBuiltIn(kEnemiesFile, problems.lines);
    if (!text) {
        problems.lines.push_back(dataFileLabel(kEnemiesFile) + " " + dataFileFault(kEnemiesFile) +
                                 ": no enemy can be spawned");
        return {};
    }
    // Kept apart from the caller's list until it is known which copy is used. The faults are
    // passed on only if the first reading stands; otherwise the one line about the built-in copy
    // speaks for the file.
    eng::data::Problems found;
    std::vector<EnemyKind> kinds = readEnemyKinds(*text, dataFileLabel(kEnemiesFile), found);
    // A file that is JSON but holds no kind would leave every wave without its enemies.
    const std::optional<std::string> builtIn =
        kinds.empty() && !dataFolder().empty() ? builtInDataFile(kEnemiesFile) : std::nullopt;
    // Reached only with a data folder set and no kind read from the text. Without a folder, an
    // empty result is returned as it is.
    if (builtIn) {
        problems.lines.push_back(dataFileLabel(kEnemiesFile) +
                                 " holds no enemy kind; the game's built-in copy is used");
        kinds = readEnemyKinds(*builtIn, "data/" + std::string(kEnemiesFile), found);
    } else {
        problems.lines.insert(problems.lines.end(), found.lines.begin(), found.lines.end());
    }
    return kinds;
}

void registerEnemyTemplates(eng::World& world, const std::vector<EnemyKind>& kinds) {
    // First, so that the enemies find their drops.
    registerDropTemplates(world);
    registerPickupTemplates(world);
    registerEnemyShotTemplates(world);
    // Each template captures its own copy of the kind, because the caller's list may be gone when
    // a wave builds an enemy; the overload below drops its list on return.
    eng::TemplateLibrary& library = world.templates();
    for (const EnemyKind& kind : kinds)
        library.add({kind.name, [kind](eng::World& w) -> eng::GameObject& {
                         eng::GameObject& enemy = w.createObject(kind.name);
                         // One build record passes through all the steps of a copy, so a later
                         // step can use what an earlier one left in it.
                         EnemyBuild build{w, enemy, {}};
                         for (const BuildStep& step : kind.steps)
                             step(build);
                         return enemy;
                     }});
}

void registerEnemyTemplates(eng::World& world) {
    eng::data::Problems problems;
    const std::vector<EnemyKind> kinds = readEnemyKinds(problems);
    // Faults don't stop the registration: the kinds that could be read are added after the
    // warnings.
    eng::data::warnOnePerCause(problems.lines);
    registerEnemyTemplates(world, kinds);
}

} // namespace content::enemies
