#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/anim/animator_controller.hpp"
#include "platform/data/json_reader.hpp"

// An animation state machine written as data:
//   "triggers": ["idle", "charge"],
//   "clips": {"Name": {"length": 2.0, "loop": false,
//                      "keys": [{"time": 0, "position": [x, y, z], "rotation": [x, y, z]}, ...],
//                      "tracks": [{"target": "Model/Claw", "keys": [...]}]}},
//   "states": [{"name": "Idle", "clip": "Name", "speed": 1,
//               "behaviours": [{"kind": "...", ...}]}],
//   "transitions": [{"from": "Idle", "to": "Charge", "trigger": "charge", "atEnd": false}],
//   "entry": "Idle"
// A clip's own "keys" move the animated object itself; positions are offsets from where it
// stood when it started and rotations Euler degrees on top of its own. Every fault is one line,
// and what it spoils is left out.
namespace content::enemies {

// Makes the state behaviour of one kind from its fields; nothing for a kind it does not know.
using BehaviourReader = std::function<std::optional<eng::anim::BehaviourFactory>(
    std::string_view kind, eng::data::Object& fields)>;

std::shared_ptr<eng::anim::Controller> readController(eng::data::Object& fields,
                                                      const BehaviourReader& behaviours);

} // namespace content::enemies
