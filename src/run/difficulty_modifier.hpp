#pragma once
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

class RunChoice;

// The multipliers the enemies apply to themselves on Hard (dModH_) and Insane (dModI_), as the
// level table gives them.
struct DifficultyValues {
    float dModH_MaxHealth = 1.0f;
    int dModH_RuvuruzavDrop = 1;
    float dModH_AttackDelay = 1.0f;
    float dModH_AttackSpeed = 1.0f;
    float dModH_BulletVelocity = 1.0f;
    float dModH_BulletStrength = 1.0f;
    float dModH_Speed = 1.0f;
    float dModI_MaxHealth = 1.0f;
    int dModI_RuvuruzavDrop = 1;
    float dModI_AttackDelay = 1.0f;
    float dModI_AttackSpeed = 1.0f;
    float dModI_BulletVelocity = 1.0f;
    float dModI_BulletStrength = 1.0f;
    float dModI_Speed = 1.0f;
};

// The multipliers on the level's control object, set in each level scene.
class DifficultyModifier : public eng::Component, public DifficultyValues {};

// Takes the multipliers and the difficulty flags from the level's control object
// "LevelInitialization"; returns that object, nullptr when the scene has none.
eng::GameObject* findDifficulty(eng::World& world, eng::Ref<DifficultyModifier>& modifiers,
                                eng::Ref<RunChoice>& flags);
// A whole value times a multiplier, rounded half to even as every scaled figure of the game.
int scaledWhole(int value, float factor);
