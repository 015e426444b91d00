// Terms that look back at the game: repetition and reply piece.

#include "brain/Brain.h"
#include "brain/BrainMap.h"
#include "scene/Check.h"
#include "scene/Move.h"
#include "scene/Piece.h"
#include "scene/Scene.h"
#include "scene/SceneMove.h"

namespace {

// Weights of a reply by piece type, one table per colour of the side to move:
// kReplyWeights[colour][previous mover][moving piece], both indexed in PieceType order, which is
// the order P R N B Q K of the rows and columns. Each colour's 36 weights sum to 1.
// clang-format off
constexpr double kReplyWeights[2][6][6] = {
    // White to move.
    {
        //  P                   R                   N                   B                   Q                    K
        {0.0833373316609975, 0.030463493669095,  0.0643872341770651, 0.0472395828041429, 0.0245640317593281,  0.0196372453723826},   // P
        {0.0305536206785604, 0.0583273687692414, 0.0182714636814494, 0.0211835162779916, 0.0187681970947869,  0.0176317312551814},   // R
        {0.0522973261818774, 0.0186293375269675, 0.0474623602137609, 0.0324439829590334, 0.0177517281242556,  0.0121216123816072},   // N
        {0.0370133188528017, 0.0224015009627973, 0.0243242261777756, 0.0386194235559263, 0.0209397594079239,  0.0220374649887614},   // B
        {0.0229055254442283, 0.0212819221776793, 0.0158192658054363, 0.0171281771652402, 0.0318329444136495,  0.00857401384305708},  // Q
        {0.0235541482696555, 0.0202108877943193, 0.0111331317047251, 0.0123084048422476, 0.00831031237381748, 0.0265344076322336},   // K
    },
    // Black to move.
    {
        //  P                   R                   N                   B                   Q                    K
        {0.090639096556642,  0.0296658556610743, 0.0589528671162182, 0.0509421123737597, 0.024088944746033,   0.0217194454373644},   // P
        {0.0288710051192764, 0.0588694453022795, 0.0185896662923437, 0.0190715609743161, 0.0182657382309492,  0.0185521182055676},   // R
        {0.059098372844562,  0.0190733253484377, 0.0477027766231236, 0.0278019046749463, 0.0181416255388302,  0.0128250700801131},   // N
        {0.0366511230820219, 0.0213280852025085, 0.0240828797099898, 0.034821411981192,  0.018399334433972,   0.0211068767970082},   // B
        {0.0218439992230137, 0.020083153849619,  0.0169410792224381, 0.015187677302369,  0.0323766510888973,  0.00822060498955077},  // Q
        {0.0250502529588692, 0.0197413063635516, 0.0128252906268783, 0.012124117323601,  0.00789888239580833, 0.0284463423228746},   // K
    },
};
// clang-format on

int typeIndex(PieceType type) { return static_cast<int>(type); }

}  // namespace

void Brain::scoreRepetition(Scene& scene, const History& history, Color color, MoveList& ownMoves,
                            Candidates& candidates) {
  for (Move* move : ownMoves) {
    const Piece* moving = scene.getPiece(move->getFromX(), move->getFromY());
    CHECK(moving);
    for (const SceneMove& entry : history) {
      const Move* played = entry.getMove();
      const Piece* player = entry.getScene()->getPiece(played->getFromX(), played->getFromY());
      CHECK(player);
      // The same squares, move type and promotion, played by this side with a piece of the type
      // that moves now; one penalty per move, however often it was played.
      if (player->getColor() == color && played->matches(*move, true, false) &&
          player->getType() == moving->getType()) {
        addScore(candidates, move, brainMap_.get("f23"), "f23");
        break;
      }
    }
  }
}

void Brain::scoreReplyPiece(Color color, const Piece& previousMover, const Board& board,
                            MoveList& ownMoves, Candidates& candidates) {
  const auto& weights = kReplyWeights[color == Color::WHITE ? 0 : 1];
  const int previous = typeIndex(previousMover.getType());
  for (Move* move : ownMoves) {
    const Piece* mover = board.getPiece(move->getFromX(), move->getFromY());
    CHECK(mover);
    const double weight = weights[previous][typeIndex(mover->getType())];
    if (weight > 0)
      addScore(candidates, move, weight * brainMap_.get("f32_mul") + brainMap_.get("f32_off"),
               "f32");
  }
}
