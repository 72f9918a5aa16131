#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/data/json_reader.hpp"

namespace eng {
class GameObject;
class MeshRenderer;
class World;
} // namespace eng

// An enemy kind is a set of blocks (body, model, health, movement, weapon, drops), each of one
// kind ("drift", "fighter", ...). The registry maps block and kind names to readers; a reader
// takes the block's fields once, when the game starts, and returns the step that puts them on
// every copy of the enemy.
namespace content::enemies {

// What the steps of one copy share while it is built.
struct EnemyBuild {
    eng::World& world;
    eng::GameObject& enemy;
    eng::Ref<eng::MeshRenderer> model; // the model block's renderer, for the hit flash
};
using BuildStep = std::function<void(EnemyBuild&)>;

// The figures of a kind that reports and checks need without building it.
struct KindFigures {
    int hitPoints = 1;
    int stones = 0;
    int killCredit = 1;
    std::string path; // the level path its movement follows, empty for none
};

// Reads a block's fields (its "kind" already taken); nothing when the block cannot be used.
using BlockReader =
    std::function<std::optional<BuildStep>(eng::data::Object& fields, KindFigures& figures)>;

class BlockRegistry {
public:
    // The blocks in the order their steps run, and whether an enemy must have one.
    struct Block {
        std::string name;
        bool required = false; // missing: one warning, and the enemy is built without it
        bool hasKinds = true;  // false: the block has one form and no "kind" key
        bool implicit = false; // missing: built from its defaults, quietly
    };

    void addBlock(Block block);
    // For a block without kinds, `kind` is empty.
    void add(std::string_view block, std::string kind, BlockReader reader);

    const std::vector<Block>& blocks() const { return blocks_; }
    const BlockReader* find(std::string_view block, std::string_view kind) const;
    std::vector<std::string> kinds(std::string_view block) const;

private:
    struct Entry {
        std::string block, kind;
        BlockReader reader;
    };
    std::vector<Block> blocks_;
    std::vector<Entry> entries_;
};

// The kinds of each block, by the file that reads them.
void addMovementBlocks(BlockRegistry& registry);
void addWeaponBlocks(BlockRegistry& registry);
void addBossBlocks(BlockRegistry& registry);

// The game's registry, with every block kind it knows.
BlockRegistry& enemyBlocks();

} // namespace content::enemies
