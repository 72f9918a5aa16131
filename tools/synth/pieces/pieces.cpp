#include "pieces/pieces.hpp"

namespace synth {

const std::vector<Piece>& allPieces() {
    static const std::vector<Piece> pieces = {
        {"MenuTheme", menuTheme},
        {"Level01", level01},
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
    };
    return pieces;
}

} // namespace synth
