#pragma once
#include <string>
#include <utility>
#include <vector>

namespace synth {

// A finished piece: its channels (one or two) ready to encode.
struct Rendered {
    std::vector<std::vector<float>> channels;
    bool loops = false;
    // Text files written beside the sound: file name and contents.
    std::vector<std::pair<std::string, std::string>> sidecars;
};

struct Piece {
    const char* name; // the file is name + ".ogg"
    Rendered (*render)();
};

// Every piece the game ships, in a fixed order. Adding a track means one file with its render
// function and one line in pieces.cpp.
const std::vector<Piece>& allPieces();

Rendered menuTheme();
Rendered level01();
Rendered boss();
Rendered victory();
Rendered death();

Rendered enemyHit1();
Rendered enemyHit2();
Rendered enemyHit3();
Rendered shipHit();
Rendered stonePickup();
Rendered click1();
Rendered click2();
Rendered click3();
Rendered click4();
Rendered explosion();
Rendered laser();
Rendered powerUpCollect();
Rendered powerUpWall();
Rendered enemyCanon();
Rendered enemyGun();
Rendered enemyPulse();

} // namespace synth
