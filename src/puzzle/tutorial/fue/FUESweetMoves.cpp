/*
 * Holds the tutorial's scripted drags as constant records: a start cell, a list of swaps and, for
 * some, the footprint to outline. all() gathers their addresses for callers that need to walk
 * them.
 */
#include "puzzle/tutorial/fue/FUESweetMoves.hpp"

namespace puzzle::tutorial::fue {

namespace {

using Cell = FUESweetMove::Cell;
using Path = std::vector<FUESweetMove::Step>;
constexpr std::nullopt_t kNone = std::nullopt;

}  // namespace

// Fields: header, index, name, tile, other tile, path, path while dragging, path while not, future cell, size.
const FUESweetMove FUESweetMoves::THE_SHUFFLE{
    false, 21,    "The Shuffle", Cell{1, 0}, Cell{4, 2}, Path{{2, 0}, {1, 0}, {0, 1}},
    true,  false, Cell{4, 1},    Cell{2, 2}};
// From (1, 0) the steps lead through (2, 0) and (2, 1) to (1, 1), right above the other tile at
// (1, 2). Without a footprint no border is drawn.
const FUESweetMove FUESweetMoves::THE_SHUFFLE2{
    false, 0, "", Cell{1, 0}, Cell{1, 2}, Path{{1, 0}, {0, 1}, {-1, 0}}, false, true, kNone, kNone};
// With no path, nothing is drawn for the drag; the border alone marks columns 4 to 5, rows 1 to 2.
const FUESweetMove FUESweetMoves::THE_SHUFFLE3{false, 0,     "",    Cell{1, 3}, Cell{5, 1},
                                               kNone, false, false, Cell{4, 1}, Cell{2, 2}};

// One step left takes (4, 4) to (3, 4), under the other tile at (3, 3); the footprint covers both.
const FUESweetMove FUESweetMoves::FIRST_2x2{false,         0,     "",   Cell{4, 4}, Cell{3, 3},
                                            Path{{-1, 0}}, false, true, Cell{2, 3}, Cell{2, 2}};
const FUESweetMove FUESweetMoves::SECOND_2x2{false,        0,     "",   Cell{2, 6}, Cell{4, 6},
                                             Path{{1, 0}}, false, true, Cell{3, 5}, Cell{2, 2}};
const FUESweetMove FUESweetMoves::FIRST_MAMA_MATCH{false,         0,     "",   Cell{3, 5}, Cell{2, 3},
                                                   Path{{-1, 0}}, false, true, Cell{2, 3}, Cell{2, 4}};
const FUESweetMove FUESweetMoves::THE_KERFUFFLE{false, 103,  "The Kerfuffle", Cell{3, 2}, kNone, Path{{-1, 0}, {0, -1}},
                                                false, true, Cell{2, 1},      Cell{2, 4}};
const FUESweetMove FUESweetMoves::THE_KERFUFFLE2{false, 0,    "",    Cell{1, 2}, kNone, Path{{-1, 0}, {0, -1}},
                                                 false, true, kNone, kNone};
// A step may span several cells. The eleven steps here end at (0, 3), two cells below the start.
const FUESweetMove FUESweetMoves::THE_BIG_BULLY{
    false,
    439,
    "The Big Bully",
    Cell{0, 1},
    kNone,
    Path{{0, -1}, {2, 0}, {1, 0}, {0, 1}, {0, 2}, {0, 2}, {-1, 0}, {-1, 0}, {0, -1}, {0, -1}, {-1, 0}},
    true,
    true,
    kNone,
    kNone};

// The array stores addresses and reads none of the records, so it does not depend on when they are
// constructed.
const std::array<const FUESweetMove*, 9>& FUESweetMoves::all() {
    static const std::array<const FUESweetMove*, 9> moves{&THE_SHUFFLE,   &THE_SHUFFLE2,   &THE_SHUFFLE3,
                                                          &FIRST_2x2,     &SECOND_2x2,     &FIRST_MAMA_MATCH,
                                                          &THE_KERFUFFLE, &THE_KERFUFFLE2, &THE_BIG_BULLY};
    return moves;
}

}  // namespace puzzle::tutorial::fue
