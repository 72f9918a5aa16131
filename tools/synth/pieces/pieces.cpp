/*
 * Pairs each sound's output name with the function that renders it. The entries hold plain
 * function pointers, so building the table renders nothing; a sound is computed only when its
 * pointer is called.
 */
#include "pieces/pieces.hpp"

namespace synth {

// Returns a reference to one shared table, so the caller owns nothing and every call sees the same
// entries in the same order.
const std::vector<Piece>& allPieces() {
    // Built once, on the first call, even if several threads arrive together. Since a name becomes
    // a file name, two entries with the same name would target the same .ogg file.
    static const std::vector<Piece> pieces = {
        {"MenuTheme", menuTheme},
        {"Level01", level01},
        // The campaign's level tracks.
        {"Level02", level02},
        {"Level03", level03},
        {"Level04", level04},
        {"Level05", level05},
        {"Level06", level06},
        {"Level07", level07},
        {"Level08", level08},
        {"Level11", level11},
        {"Level12", level12},
        {"Level13", level13},
        {"Level14", level14},
        {"Level15", level15},
        {"Level16", level16},
        {"Level21", level21},
        {"Level22", level22},
        {"Level23", level23},
        {"Level24", level24},
        {"Level25", level25},
        {"Level26", level26},
        {"Boss", boss},
        {"Victory", victory},
        {"Death", death},
        {"EnemyHit1", enemyHit1},
        {"EnemyHit2", enemyHit2},
        {"EnemyHit3", enemyHit3},
        {"ShipHit", shipHit},
        {"StonePickup", stonePickup},
        {"Click1", click1},
        {"Click2", click2},
        {"Click3", click3},
        {"Click4", click4},
        {"Explosion", explosion},
        {"Laser", laser},
        // The pickups and the power-up wall.
        {"PowerUpCollect", powerUpCollect},
        {"PowerUpWall", powerUpWall},
        // The enemies' shots.
        {"EnemyCanon", enemyCanon},
        {"EnemyGun", enemyGun},
        {"EnemyPulse", enemyPulse},
        // The jukebox songs.
        {"Song0", song0},
        {"Song1", song1},
        {"Song2", song2},
        {"Song3", song3},
        {"Song4", song4},
        {"Song5", song5},
        {"Song6", song6},
        {"Song7", song7},
        {"Song8", song8},
        {"Song9", song9},
    };
    return pieces;
}

} // namespace synth
