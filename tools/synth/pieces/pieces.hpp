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
// The campaign's level tracks (chapter1_tracks.cpp ... chapter3_tracks.cpp).
Rendered level02();
Rendered level03();
Rendered level04();
Rendered level05();
Rendered level06();
Rendered level07();
Rendered level08();
Rendered level11();
Rendered level12();
Rendered level13();
Rendered level14();
Rendered level15();
Rendered level16();
Rendered level21();
Rendered level22();
Rendered level23();
Rendered level24();
Rendered level25();
Rendered level26();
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

// The jukebox songs.
Rendered song0();
Rendered song1();
Rendered song2();
Rendered song3();
Rendered song4();
Rendered song5();
Rendered song6();
Rendered song7();
Rendered song8();
Rendered song9();

} // namespace synth
