// Every packaged level built and played on fixed seeds, each run folded into one digest: the rules the level sets,
// the cells, every tile (kind, colour, size, place, value, movability, toxins), the glass, the walls, the score, the
// board's calls to its host and its achievement events, after building and after each move of a fixed script. The
// table holds the digests of the board as recorded; a change that alters any build or move shows here.
#include <gtest/gtest.h>

#include <array>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "core/common/util/SharedRandomSource.hpp"
#include "support/EngineWorld.hpp"
#include "platform/runtime/RandomSource.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/LevelsData.hpp"

namespace engine_test {
namespace {

// Copies the whole file into a string through the stream buffer. A file that does not open yields
// an empty string rather than an error, so the caller has to check for that before it builds a
// world from the text.
std::string packagedLevelFile() {
    std::ifstream in(std::string(SOLIVA_SOURCE_DIR) + "/assets/config/levels.xml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// FNV-1a, 64 bits.
class Digest {
public:
    // Takes each byte in turn, first the xor and then the multiplication, which wraps modulo 2^64.
    // The cast to unsigned char matters: where char is signed, a byte above 0x7f would otherwise
    // be sign-extended and flip the upper bits too, giving another digest on another platform. An
    // empty text still changes the hash through the separator, so a step without notices leaves
    // its mark, and the order of the calls counts.
    void add(std::string_view text) {
        for (const char c : text) {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= 0x100000001b3ULL;
        }
        hash_ ^= 0xff;  // a separator, so "ab" + "c" differs from "a" + "bc"
        hash_ *= 0x100000001b3ULL;
    }
    [[nodiscard]] std::uint64_t value() const { return hash_; }

private:
    // The start value of 64-bit FNV-1a. It and the multiplier in add enter each recorded digest,
    // so neither can change without recording the table again.
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// Writes the rules as one line of labelled text. The text itself is hashed, so a changed label,
// order or separator here alters the digest of each level that builds, just as a changed rule
// does. Stream defaults apply: a bool prints as 0 or 1, and a floating-point value with six
// significant digits, so a smaller difference in one does not show.
std::string rulesOf(const EngineWorld& w) {
    const auto& p = w.board->gridProperties();
    const auto& goal = *w.dm->goalCriteria();
    std::ostringstream out;
    out << p.cols << 'x' << p.rows << " unit " << p.unitSize << " at " << p.gridX << ',' << p.gridY << " match "
        << p.matchSize() << " max " << p.maxTileSize << " colours " << p.totalTileColors << '/'
        << p.totalTileSpawnColors << " variance " << p.percentTileScoreVariance << " highlight "
        << p.thresholdForHilightingHighestValue << " shuffled " << p.randomizeColors << " map " << p.colorMap[0]
        << p.colorMap[1] << p.colorMap[2] << " fue " << w.dm->fueLevelID() << " walls "
        << w.dm->numTotalDestructibleWalls() << '/' << w.dm->numDestructibleWallsLeft() << " goal "
        << goal.scoreRequired() << goal.isTotalScoreHigher() << goal.isTotalScoreLower()
        << goal.areAllTilesScoreHigher() << goal.areAllTilesScoreLower() << goal.doClearWalls();
    return out.str();
}

/// What the board told its host and the bus since the last call; both records are emptied.
std::string noticesOf(EngineWorld& w) {
    // The text is grouped by record and not by time: first the host calls, then one letter per
    // sequence end, then the events. Calls "a" and "b" followed by a merged end give "a;b;m". A
    // change in how host calls and bus events interleave therefore does not show, while a change
    // of order within one record does.
    std::string out;
    for (const auto& call : w.host.calls) out += call + ';';
    for (const bool merged : w.host.sequenceEnds) out += merged ? 'm' : '-';
    for (const auto& event : w.events) out += event + ';';
    // Emptying the records here makes the next call report only what came after this one. The
    // event data is dropped along with the events but never enters the text, so a change in that
    // data alone leaves the digest as it was.
    w.host.calls.clear();
    w.host.sequenceEnds.clear();
    w.events.clear();
    w.eventData.clear();
    return out;
}

// Only reads the world, unlike noticesOf, so it can be called in the middle of a drag without
// disturbing the run. The undo flag is part of the text, so a change in when an undo is offered
// shows even after drags where none is taken.
std::string stateOf(const EngineWorld& w) {
    return w.colours() + ' ' + w.describe() + " score " + w.dm->score().toString() + " moves " +
           std::to_string(w.dm->numMovesMade()) + " mamas " + std::to_string(w.dm->mamaMatchesMade()) + " undo " +
           (w.board->isUndoAvailable() ? "1" : "0") + " walls " + std::to_string(w.dm->numDestructibleWallsLeft());
}

/// One level built on one seed, started, and played by 30 drags drawn from the seed (an undo after every seventh).
std::uint64_t playedDigest(EngineWorld& w, const std::string& type, int index, int seed) {
    Digest digest;
    // Replaces the level in the shared world, and sets the refusal that the next two lines read.
    // It has to come before any use of the board.
    w.useLevel(type, index, seed);
    digest.add(w.refusal ? "refused " + *w.refusal : "built");
    // A refused level still gives a digest, made of the refusal text alone, so it can have a row
    // in the table like any other. The return keeps the rest from playing a board that was not
    // built.
    if (w.refusal) return digest.value();
    digest.add(rulesOf(w));
    digest.add(stateOf(w));
    w.start();
    // The state is folded in before and after the start, so a difference that only the start makes
    // can be told from one in the build by following the two texts.
    digest.add(stateOf(w));
    digest.add(noticesOf(w));
    // The generator is made anew for each run, so the script depends on the seed and the grid size
    // and not on the runs before it. The standard fixes the output of mt19937 but not that of its
    // distributions, which is why the draws below use a plain remainder: the script is then the
    // same with any standard library.
    std::mt19937 random(static_cast<unsigned>(seed));
    for (int k = 0; k < 30; ++k) {
        const auto& props = w.board->gridProperties();
        // Each drag takes four draws in a fixed order: column, row, direction, halves. Adding,
        // removing or swapping a draw shifts everything after it and alters the digests. The
        // column and row counts must be above zero, as the remainder is undefined otherwise.
        const int col = static_cast<int>(random() % static_cast<unsigned>(props.cols));
        const int row = static_cast<int>(random() % static_cast<unsigned>(props.rows));
        // Column and row steps, picked by remainder: a draw of 11 gives 11 % 4 = 3, which is {0,
        // -1}. The order of the entries is part of the script.
        static constexpr std::array<std::array<int, 2>, 4> kDirections{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
        const auto dir = kDirections[random() % 4];
        // Gives 2, 3 or 4: a draw of 11 leaves 11 % 3 = 2 and so 4 halves.
        const int halves = 2 + static_cast<int>(random() % 3);
        w.dragFinger(col, row, dir[0], dir[1], halves);
        // Taken while the finger is still down, because the steps and the fail reason belong to
        // the drag in progress. The notices are left alone here, so those of the drag come out
        // together with those of the release below.
        digest.add(stateOf(w) + " steps " + std::to_string(w.board->movesMadeThisTileDrag()) + " fail " +
                   std::string(w.board->moveFailReason()));
        w.release();
        // Lets the board come to rest before it is recorded, so the next drag begins on a settled
        // board.
        w.settle();
        digest.add(stateOf(w));
        digest.add(noticesOf(w));
        // True for k = 6, 13, 20 and 27, so a run has at most four undos. When the board offers
        // none, nothing is folded in for it, and the digest differs from that of a run with an
        // undo.
        if (k % 7 == 6 && w.board->isUndoAvailable()) {
            w.board->undoLastMove();
            digest.add(stateOf(w));
            digest.add(noticesOf(w));
        }
    }
    return digest.value();
}

// One recorded run. Rows are matched by position and not looked up, so they must stay in the order
// the test walks: stages, tutorials, daily challenges, and within a level the seeds as kSeeds
// lists them.
struct Case {
    std::string_view type;
    int index;
    int seed;
    std::uint64_t digest;
};

// clang-format off
constexpr Case kCases[] = {
    {"Stage", 0, 1, 0x13ddca5aed655618ULL},
    {"Stage", 0, 7, 0xa5bcda050bb95f51ULL},
    {"Stage", 0, 4242, 0x7ffefb09b97b6eb2ULL},
    {"Stage", 0, 90001, 0x98b0f668f133eec9ULL},
    {"Stage", 0, 123457, 0x351985cccae983daULL},
    {"Stage", 1, 1, 0x3802a53f9bb40f80ULL},
    {"Stage", 1, 7, 0x577867448344ac54ULL},
    {"Stage", 1, 4242, 0x71f8da2d108e06bbULL},
    {"Stage", 1, 90001, 0x90534353fac86390ULL},
    {"Stage", 1, 123457, 0x06a55a378b097d08ULL},
    {"Stage", 2, 1, 0x9c88b86427399388ULL},
    {"Stage", 2, 7, 0x60a0bacfa856d80bULL},
    {"Stage", 2, 4242, 0x1aa9e58d93452255ULL},
    {"Stage", 2, 90001, 0x3f2b88c31a8b3e7fULL},
    {"Stage", 2, 123457, 0xaa46775513562532ULL},
    {"Stage", 3, 1, 0xe8b4e4362c986263ULL},
    {"Stage", 3, 7, 0x5e47a4df8065676fULL},
    {"Stage", 3, 4242, 0xcaa29431e183f44aULL},
    {"Stage", 3, 90001, 0x5216aae519852c03ULL},
    {"Stage", 3, 123457, 0x07467c9dabf62a3bULL},
    {"Tutorial", 0, 1, 0x7a653fcbb4731467ULL},
    {"Tutorial", 0, 7, 0xb49bc1d5aa607152ULL},
    {"Tutorial", 0, 4242, 0xcf994bd350a7f3f4ULL},
    {"Tutorial", 0, 90001, 0x6690ddd2c5832314ULL},
    {"Tutorial", 0, 123457, 0x8e39cb5ef967a52bULL},
    {"Tutorial", 1, 1, 0x75150d7c50e151a3ULL},
    {"Tutorial", 1, 7, 0x4dec17784e4f93eaULL},
    {"Tutorial", 1, 4242, 0x99d0e0a4eb0312b6ULL},
    {"Tutorial", 1, 90001, 0xd29855742daf95b3ULL},
    {"Tutorial", 1, 123457, 0x78e0a796a98e6929ULL},
    {"Tutorial", 2, 1, 0xceda963f2f20f159ULL},
    {"Tutorial", 2, 7, 0x2fecbf61587104f2ULL},
    {"Tutorial", 2, 4242, 0x3da9828982b45554ULL},
    {"Tutorial", 2, 90001, 0x9bb985511b4c69c3ULL},
    {"Tutorial", 2, 123457, 0xb2c2dd378b0fa5d4ULL},
    {"DailyChallenge", 0, 1, 0x9b8a9d3364925530ULL},
    {"DailyChallenge", 0, 7, 0x3286662091f57fe9ULL},
    {"DailyChallenge", 0, 4242, 0x025c2e59c426099aULL},
    {"DailyChallenge", 0, 90001, 0x0749216705e3cfddULL},
    {"DailyChallenge", 0, 123457, 0x7dcd942717bdf52aULL},
    {"DailyChallenge", 1, 1, 0xf81c96e3309ef9fcULL},
    {"DailyChallenge", 1, 7, 0x8ec853535068042cULL},
    {"DailyChallenge", 1, 4242, 0x588c4b8522e012f1ULL},
    {"DailyChallenge", 1, 90001, 0x86f3b5278d3dca03ULL},
    {"DailyChallenge", 1, 123457, 0xcc6b76457eee8cc2ULL},
    {"DailyChallenge", 2, 1, 0x7c47ab5296c1d6c7ULL},
    {"DailyChallenge", 2, 7, 0x091a2ea15627825bULL},
    {"DailyChallenge", 2, 4242, 0x8492030e0f9c8f7aULL},
    {"DailyChallenge", 2, 90001, 0xc1300db919591a30ULL},
    {"DailyChallenge", 2, 123457, 0x8eb206ea96444e5eULL},
    {"DailyChallenge", 3, 1, 0xb21f56287bc1609dULL},
    {"DailyChallenge", 3, 7, 0x112eeeb0383ac36dULL},
    {"DailyChallenge", 3, 4242, 0x22878ca8f3a0699dULL},
    {"DailyChallenge", 3, 90001, 0xf11e23963059dbf0ULL},
    {"DailyChallenge", 3, 123457, 0x0cd657e8364a65e5ULL},
    {"DailyChallenge", 4, 1, 0x1472a3c5b68e1dfaULL},
    {"DailyChallenge", 4, 7, 0x1907fb0321a715eeULL},
    {"DailyChallenge", 4, 4242, 0xa79500565cefe732ULL},
    {"DailyChallenge", 4, 90001, 0x67a2a0b53e1f9cc6ULL},
    {"DailyChallenge", 4, 123457, 0xb2db90a1f1d83e51ULL},
    {"DailyChallenge", 5, 1, 0x46dd694482e7dd17ULL},
    {"DailyChallenge", 5, 7, 0xc8d76b79bdbfd895ULL},
    {"DailyChallenge", 5, 4242, 0x088925cf50a44e0aULL},
    {"DailyChallenge", 5, 90001, 0x278a0b2ebf4c1c73ULL},
    {"DailyChallenge", 5, 123457, 0x50d4446742057525ULL},
    {"DailyChallenge", 6, 1, 0xdd3992a6af3b1dd7ULL},
    {"DailyChallenge", 6, 7, 0xb2725322fe3e71a7ULL},
    {"DailyChallenge", 6, 4242, 0xd82aa2fba405df5aULL},
    {"DailyChallenge", 6, 90001, 0x4c6449090b4764c5ULL},
    {"DailyChallenge", 6, 123457, 0xbd059e649ab684f3ULL},
    {"DailyChallenge", 7, 1, 0x5549d680324bd321ULL},
    {"DailyChallenge", 7, 7, 0x85696bbe60e15e04ULL},
    {"DailyChallenge", 7, 4242, 0x3dc26f04c858dcb1ULL},
    {"DailyChallenge", 7, 90001, 0x4b6d1e82ee6cfdd9ULL},
    {"DailyChallenge", 7, 123457, 0xe9a6a4f4aa7d8460ULL},
    {"DailyChallenge", 8, 1, 0xef13268c62b36de0ULL},
    {"DailyChallenge", 8, 7, 0x3fbf99d8d3816cceULL},
    {"DailyChallenge", 8, 4242, 0x4285251319e3531bULL},
    {"DailyChallenge", 8, 90001, 0x639a85c6d2db4532ULL},
    {"DailyChallenge", 8, 123457, 0xf65992483ac4c64aULL},
    {"DailyChallenge", 9, 1, 0xb505863f821a6489ULL},
    {"DailyChallenge", 9, 7, 0xe8d2420ad3b937b0ULL},
    {"DailyChallenge", 9, 4242, 0x220ad643523e4032ULL},
    {"DailyChallenge", 9, 90001, 0xd526f631639bdfa6ULL},
    {"DailyChallenge", 9, 123457, 0xe58abc6a8fcd2907ULL},
    {"DailyChallenge", 10, 1, 0x7a00ca9ed1e409a0ULL},
    {"DailyChallenge", 10, 7, 0x9bce170fdd523896ULL},
    {"DailyChallenge", 10, 4242, 0x38b4caf5ffe13a6bULL},
    {"DailyChallenge", 10, 90001, 0xcf8569f24b89e116ULL},
    {"DailyChallenge", 10, 123457, 0x011a4ba6390d5332ULL},
    {"DailyChallenge", 11, 1, 0x628f629f5d83ca69ULL},
    {"DailyChallenge", 11, 7, 0xfe244b85d91ebca1ULL},
    {"DailyChallenge", 11, 4242, 0x8c46fac445afa865ULL},
    {"DailyChallenge", 11, 90001, 0x2732b382d5b452dbULL},
    {"DailyChallenge", 11, 123457, 0x7ca3c06f733c80d7ULL},
    {"DailyChallenge", 12, 1, 0xc6eded9f2b1ee88aULL},
    {"DailyChallenge", 12, 7, 0xc1fdaaac590b77feULL},
    {"DailyChallenge", 12, 4242, 0xcf8ea53cf6e007c0ULL},
    {"DailyChallenge", 12, 90001, 0xa57958d915bb7862ULL},
    {"DailyChallenge", 12, 123457, 0xdf450a555a2a4a13ULL},
    {"DailyChallenge", 13, 1, 0x47d273509673ef0bULL},
    {"DailyChallenge", 13, 7, 0x6a8c88942deddb96ULL},
    {"DailyChallenge", 13, 4242, 0x578343211243a3bbULL},
    {"DailyChallenge", 13, 90001, 0x04c4ace4ceb80781ULL},
    {"DailyChallenge", 13, 123457, 0x5513012bd8c1ee21ULL},
    {"DailyChallenge", 14, 1, 0xa66912fddec11367ULL},
    {"DailyChallenge", 14, 7, 0x71b5d68c4677e805ULL},
    {"DailyChallenge", 14, 4242, 0x97706251b4a0509aULL},
    {"DailyChallenge", 14, 90001, 0xe4de841f5b3f32c9ULL},
    {"DailyChallenge", 14, 123457, 0x3029b3287bd0aa3fULL},
    {"DailyChallenge", 15, 1, 0xed4495598260e8e7ULL},
    {"DailyChallenge", 15, 7, 0xc1a86d481f5792d8ULL},
    {"DailyChallenge", 15, 4242, 0x2de7a2b784f8c37cULL},
    {"DailyChallenge", 15, 90001, 0xd85a54136640fe0fULL},
    {"DailyChallenge", 15, 123457, 0xc4952661802bf11aULL},
    {"DailyChallenge", 16, 1, 0x7e4c76f85edb30faULL},
    {"DailyChallenge", 16, 7, 0x915ad924f4bb9b57ULL},
    {"DailyChallenge", 16, 4242, 0x23fcc2a39559b05dULL},
    {"DailyChallenge", 16, 90001, 0xde083bf259b23274ULL},
    {"DailyChallenge", 16, 123457, 0x9da4adbdda08a9deULL},
    {"DailyChallenge", 17, 1, 0x31b2c6ea755e2dd2ULL},
    {"DailyChallenge", 17, 7, 0x07cdea8ad4ed369fULL},
    {"DailyChallenge", 17, 4242, 0xd49a5127ac74b479ULL},
    {"DailyChallenge", 17, 90001, 0x18b1735b8921b226ULL},
    {"DailyChallenge", 17, 123457, 0x5f4c073efbe2eb43ULL},
    {"DailyChallenge", 18, 1, 0xc0eaca9e7d5b7b4bULL},
    {"DailyChallenge", 18, 7, 0xc985977d3951aa7fULL},
    {"DailyChallenge", 18, 4242, 0x2b1f7af209a1830aULL},
    {"DailyChallenge", 18, 90001, 0x445069c57649501aULL},
    {"DailyChallenge", 18, 123457, 0x32554a95e32d95adULL},
    {"DailyChallenge", 19, 1, 0x30e90cd738ae8e7dULL},
    {"DailyChallenge", 19, 7, 0xf083d97da043ad27ULL},
    {"DailyChallenge", 19, 4242, 0xf0d014155584283aULL},
    {"DailyChallenge", 19, 90001, 0xe3b496e03800a1f4ULL},
    {"DailyChallenge", 19, 123457, 0xc6c598ae972f702cULL},
    {"DailyChallenge", 20, 1, 0xf657273a0707c6b2ULL},
    {"DailyChallenge", 20, 7, 0xcf851cbc8ecdfdacULL},
    {"DailyChallenge", 20, 4242, 0x296f783463c9388aULL},
    {"DailyChallenge", 20, 90001, 0x04a6e8dc06b2e869ULL},
    {"DailyChallenge", 20, 123457, 0x6e00d2f8c67fad70ULL},
};
// clang-format on

constexpr std::array<int, 5> kSeeds{1, 7, 4242, 90001, 123457};

/// The runtime's unseeded source (the goal threshold, the tutorial's picks) fixed for the test.
class FixedSharedSource {
public:
    // The member is already constructed when this body runs, so the registered pointer refers to a
    // finished source.
    FixedSharedSource() { core::common::util::SharedRandomSource::use(&source_); }
    // The destructor body runs before the member is destroyed, so the shared pointer is taken back
    // while the source still exists.
    ~FixedSharedSource() { core::common::util::SharedRandomSource::use(nullptr); }
    // A copy would detach the source in its own destructor while the first object still relied on
    // it.
    FixedSharedSource(const FixedSharedSource&) = delete;
    FixedSharedSource& operator=(const FixedSharedSource&) = delete;

private:
    // One generator serves the whole test and is not reseeded between runs. A run that draws from
    // it goes on where the earlier ones stopped, so leaving out or reordering levels can change
    // the digests of later runs.
    platform::runtime::SeededRandomSource source_{20270101};
};

TEST(BoardDigestTest, EveryPackagedLevelBuildsAndPlaysAsRecorded) {
    const std::string file = packagedLevelFile();
    // Stops at once on a missing level file instead of reporting a mismatch for each row.
    ASSERT_FALSE(file.empty());
    // Declared before the world, so the fixed source is in place while the world is built and, as
    // locals are destroyed in reverse order, until after the world is gone.
    const FixedSharedSource fixed;
    EngineWorld w(EngineWorld::FileLevel{file, "Stage", 0}, 1);
    const auto& levels = *w.dm->levelsData();
    std::vector<std::shared_ptr<puzzle::data::LevelData>> playable;
    // The order of these three lists sets the order of the rows in kCases.
    for (const auto* list : {&levels.stageDatas(), &levels.tutorialDatas(), &levels.dailyChallengeLevelDatas()}) {
        for (const auto& level : *list) {
            // A level without a grid layout has no board to build and gets no rows. The shared
            // pointers keep the chosen levels alive while the world switches between them.
            if (!level->description().gridLayouts.empty()) playable.push_back(level);
        }
    }
    std::vector<std::uint64_t> actual;
    // Starts as false when the counts differ, so the new digests are printed even if each row that
    // could be compared matches.
    bool same = playable.size() * kSeeds.size() == std::size(kCases);
    for (std::size_t i = 0; i < playable.size() * kSeeds.size(); ++i) {
        // Splits the run number into level and seed. Run 37 is level 37 / 5 = 7, the first daily
        // challenge after four stages and three tutorials, with seed kSeeds[37 % 5] = 4242.
        const auto& level = *playable[i / kSeeds.size()];
        const int seed = kSeeds[i % kSeeds.size()];
        actual.push_back(playedDigest(w, level.type(), level.index(), seed));
        // With more runs than rows, the surplus runs are still played and kept for the printout,
        // but not compared, which would read past the table.
        if (i < std::size(kCases)) {
            const Case& c = kCases[i];
            // Type, index and seed are compared along with the digest, so a level added in the
            // middle fails as a shifted row and cannot be checked against another level's record.
            const bool match =
                c.type == level.type() && c.index == level.index() && c.seed == seed && c.digest == actual.back();
            // Expects rather than asserts, so one mismatch does not end the loop and the printout
            // below covers all runs.
            EXPECT_TRUE(match) << level.name() << " seed " << seed;
            same = same && match;
        }
    }
    EXPECT_EQ(playable.size() * kSeeds.size(), std::size(kCases)) << "runs against recorded digests";
    if (!same) {
        std::printf("The digests of this build:\n");
        for (std::size_t i = 0; i < actual.size(); ++i) {
            const auto& level = *playable[i / kSeeds.size()];
            // Prints rows in the form of kCases, ready to replace it. The width of 16 with zero
            // padding keeps leading zeros, as in 0x06a55a378b097d08.
            std::printf("    {\"%s\", %d, %d, 0x%016" PRIx64 "ULL},\n", level.type().c_str(), level.index(),
                        kSeeds[i % kSeeds.size()], actual[i]);
        }
    }
}

}  // namespace
}  // namespace engine_test
