// List utilities: thresholds, nearest values, weighted and random picks, shuffles, records and tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/common/util/DataUtility.hpp"
#include "core/common/util/SharedRandomSource.hpp"

namespace {

using core::common::util::DataUtility;
using core::common::util::SharedRandomSource;
using List = DataUtility::List;

// Answers draws from a fixed list and starts again at its end, so a script of one value acts as a
// constant source. The list must hold at least one value, since the position is taken modulo its
// size.
class ScriptedSource : public platform::runtime::IRandomSource {
public:
    explicit ScriptedSource(std::vector<double> values) : values_(std::move(values)) {}
    double next() override {
        ++draws;
        return values_[at_++ % values_.size()];
    }
    // Counts the calls, so a test can check how many numbers a helper took, including none.
    int draws = 0;

private:
    std::vector<double> values_;
    std::size_t at_ = 0;
};

class DataUtilityTest : public ::testing::Test {
protected:
    // Starts a new script from its first value. The fixture keeps ownership; the shared source is
    // given only the raw pointer.
    void use(std::vector<double> values) {
        source = std::make_unique<ScriptedSource>(std::move(values));
        SharedRandomSource::use(source.get());
    }
    // Runs after the test body even when an assertion failed, and unhooks the script so that a
    // later test does not draw from a destroyed object.
    void TearDown() override { SharedRandomSource::use(nullptr); }
    std::unique_ptr<ScriptedSource> source;
};

TEST_F(DataUtilityTest, ThresholdAndNearestIndexes) {
    const std::vector<double> thresholds = {0, 100, 200};
    struct Row {
        double value;
        int index;
    };
    // A value equal to a threshold has reached it, so 100 gives 1 while 50 still gives 0. Values
    // below the first threshold and NaN both fall back to 0.
    for (const Row row :
         {Row{-5, 0}, Row{50, 0}, Row{100, 1}, Row{150, 1}, Row{200, 2}, Row{250, 2}, Row{std::nan(""), 0}}) {
        EXPECT_EQ(DataUtility::getItemIndexByBiggerValue(thresholds, row.value), row.index) << row.value;
    }
    // Index 0 also comes back for an empty list, so a caller can't take it as proof that an item
    // exists.
    EXPECT_EQ(DataUtility::getItemIndexByBiggerValue({5}, 10), 0);
    EXPECT_EQ(DataUtility::getItemIndexByBiggerValue({}, 10), 0);

    EXPECT_EQ(DataUtility::getItemIndexByNearestValue({1, 5, 9}, 7), 1);  // a tie: the lower index
    EXPECT_EQ(DataUtility::getItemIndexByNearestValue({1, 5, 9}, 8.5), 2);
    EXPECT_EQ(DataUtility::getItemIndexByNearestValue({}, 8.5), 0);
}

TEST_F(DataUtilityTest, WeightedPick) {
    // The numeric string counts as a weight, so the total is 2. A draw of 0.5 lands on 1.0, still
    // the first item; 0.51 lands on 1.02, passes over the zero weight and gives 2.
    const List weights = {1.0, 0, std::string("1")};
    struct Row {
        double draw;
        int index;
    };
    for (const Row row : {Row{0, 0}, Row{0.49, 0}, Row{0.5, 0}, Row{0.51, 2}, Row{0.99, 2}}) {
        use({row.draw});
        EXPECT_EQ(DataUtility::getItemIndexByProbabilityArray(weights), row.index) << row.draw;
    }
    use({0.7});
    EXPECT_EQ(DataUtility::getItemIndexByProbabilityArray({0.0, 0.0}), 0);
    // If "x" were merely skipped, the draw 0.7 of a total of 2 would reach 1.4 and give index 2.
    // The 0 shows that one unreadable weight cancels the pick.
    EXPECT_EQ(DataUtility::getItemIndexByProbabilityArray({1.0, std::string("x"), 1.0}), 0);
    // Strings are read by their leading number: "2abc" counts and "x" does not. The test is for
    // non-zero, not for positive, so -1 at index 6 stays in.
    EXPECT_EQ(DataUtility::getNonZeroProbabilityIndexes(
                  {1.0, 0, std::string("2abc"), std::string("x"), std::any{}, std::string(" 0.5"), -1}),
              (std::vector<std::int32_t>{0, 2, 5, 6}));
}

TEST_F(DataUtilityTest, RandomPicks) {
    use({0.5});
    EXPECT_EQ(DataUtility::getRandomElement(std::vector<std::string>{}), std::nullopt);
    std::vector<int> empty;
    EXPECT_EQ(DataUtility::spliceRandomElement(empty), std::nullopt);
    EXPECT_EQ(DataUtility::getRandomInt({}), 0);
    EXPECT_EQ(DataUtility::getRandomIndex(std::vector<int>{}), 0);
    // Empty lists return before drawing, so they don't shift the sequence seen by later picks.
    EXPECT_EQ(source->draws, 0);

    // The constant 0.5 picks index 1 of two items. The result is 0 when that item is not whole
    // (2.5), does not fit 32 bits (5e9) or is a string; unlike the weights, "7" is not converted
    // here.
    EXPECT_EQ(DataUtility::getRandomInt({1.5, 2.5}), 0);
    EXPECT_EQ(DataUtility::getRandomInt({1.0, 7.0, 3.0}), 7);
    EXPECT_EQ(DataUtility::getRandomInt({1.0, 5e9}), 0);
    EXPECT_EQ(DataUtility::getRandomInt({1.0, std::string("7")}), 0);

    std::vector<std::string> texts = {"a", "b", "c", "d"};
    // 0.5 of 4 items is index 2, "c". The splice removes that item, so the same draw on the 3 left
    // gives 1.5, cut to index 1.
    EXPECT_EQ(DataUtility::getRandomElement(texts), "c");
    EXPECT_EQ(DataUtility::spliceRandomElement(texts), "c");
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(DataUtility::getRandomIndex(texts), 1);
}

TEST_F(DataUtilityTest, RandomNumbersAndChances) {
    use({0.75, 0.5});
    EXPECT_EQ(DataUtility::random(10, 20, true), 15);  // sign draw 0.75 -> 1, then 0.5
    use({0.5, 0.5});
    EXPECT_EQ(DataUtility::random(10, 20, true), -15);  // 0.5 is not above 0.5
    use({0.25});
    // A quarter of the way from 0 to 4. Without the flag no sign is applied: a sign draw of 0.25
    // would have made it -1.
    EXPECT_EQ(DataUtility::random(0, 4), 1);
    use({0.3});
    // The chance is given in percent and its bound counts as a hit: a draw of 0.3 succeeds at 30
    // and fails at 29.9.
    EXPECT_TRUE(DataUtility::getBooleanByProbability(30));
    EXPECT_FALSE(DataUtility::getBooleanByProbability(29.9));
    use({0.49, 0.5});
    EXPECT_EQ(DataUtility::randomSort(), -1);
    EXPECT_EQ(DataUtility::randomSort(), 1);
}

TEST_F(DataUtilityTest, ShuffleLeavesTheInputAndGivesAPermutation) {
    use({0.9, 0.1, 0.6, 0.3, 0.0});
    const std::vector<int> input = {1, 2, 3, 4, 5};
    const auto shuffled = DataUtility::shuffleArray(input);
    EXPECT_EQ(input, (std::vector<int>{1, 2, 3, 4, 5}));
    // One draw per position, even for the last one, which has only itself to swap with.
    EXPECT_EQ(source->draws, 5);
    // i=0: j=0+4 -> 5 2 3 4 1; i=1: j=1 -> same; i=2: j=2+1 -> 5 2 4 3 1; i=3: j=3; i=4: j=4.
    EXPECT_EQ(shuffled, (std::vector<int>{5, 2, 4, 3, 1}));
}

TEST_F(DataUtilityTest, RandomizeStaysInsideTheListWhateverTheAnswers) {
    // This source lives only as long as the test body; TearDown then clears the shared pointer to
    // it.
    ScriptedSource random({0.1, 0.9, 0.7, 0.2, 0.4, 0.6, 0.05});
    SharedRandomSource::use(&random);
    std::vector<int> list(1000);
    for (int i = 0; i < 1000; ++i) list[static_cast<std::size_t>(i)] = i;
    // Shuffles in place and returns the same list, where shuffleArray leaves its input alone and
    // returns a copy.
    auto& same = DataUtility::randomizeArray(list);
    EXPECT_EQ(&same, &list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    // With 1000 distinct values, a sorted result of 0 to 999 proves that none was lost or doubled.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(sorted[static_cast<std::size_t>(i)], i);
    EXPECT_GT(random.draws, 0);
}

TEST_F(DataUtilityTest, PercentsRecordsAndIndexes) {
    EXPECT_EQ(DataUtility::getValueByPercent(10, 20, 0.5), 15);
    // The percent is a fraction and is not clamped: 10 + 1.5 * 10 = 25.
    EXPECT_EQ(DataUtility::getValueByPercent(10, 20, 1.5), 25);
    const auto items = DataUtility::getArrayItemsByPercent({0, 10, 5}, {10, 20}, 0.5);
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0], 5);
    EXPECT_EQ(items[1], 15);
    // The third item has no partner in the second list and becomes NaN, so the result keeps the
    // first list's length.
    EXPECT_TRUE(std::isnan(items[2]));

    EXPECT_EQ(DataUtility::objectToString(nlohmann::ordered_json{{"a", 1}}), "a=1;");
    // An ordered_json keeps insertion order, so "z" comes before "a". The separator also follows
    // the last pair, and an array's items are joined by commas whatever the separator is.
    EXPECT_EQ(DataUtility::objectToString(
                  nlohmann::ordered_json{{"z", "x"}, {"a", nullptr}, {"f", 0.5}, {"b", true}, {"l", {1, 2}}}, "|"),
              "z=x|a=null|f=0.5|b=true|l=1,2|");

    const auto shared = std::make_shared<int>(3);
    const List list = {1.0, std::string("x"), std::shared_ptr<void>(shared), std::any{}, 2};
    // Numbers match by value across types, so the double 2.0 finds the int 2. Shared pointers
    // match by identity: another pointer to an equal 3 is not found. An empty any matches an empty
    // any, and the string "1" does not match the number 1.0.
    EXPECT_EQ(DataUtility::getItemIndex(std::any(2.0), list), 4);
    EXPECT_EQ(DataUtility::getItemIndex(std::any(std::string("x")), list), 1);
    EXPECT_EQ(DataUtility::getItemIndex(std::any(std::shared_ptr<void>(shared)), list), 2);
    EXPECT_EQ(DataUtility::getItemIndex(std::any(std::shared_ptr<void>(std::make_shared<int>(3))), list), -1);
    EXPECT_EQ(DataUtility::getItemIndex(std::any{}, list), 3);
    EXPECT_EQ(DataUtility::getItemIndex(std::any(std::string("1")), list), -1);
    EXPECT_EQ(DataUtility::getItemIndex(3, std::vector<int>{1, 3, 3}), 1);
}

TEST_F(DataUtilityTest, Transpose) {
    std::vector<List> table = {{1, 2, 3}, {4, 5, 6}};
    DataUtility::transpose2dArray(table);
    ASSERT_EQ(table.size(), 3U);
    for (const auto& row : table) ASSERT_EQ(row.size(), 2U);
    EXPECT_EQ(std::any_cast<int>(table[2][1]), 6);
    EXPECT_EQ(std::any_cast<int>(table[1][0]), 2);

    // The first row's width of 3 sets the number of rows in the result. Cells that the short row
    // {4} lacks become empty values, so the columns stay aligned.
    std::vector<List> ragged = {{1, 2, 3}, {4}, {7, 8, 9, 10}};
    DataUtility::transpose2dArray(ragged);
    ASSERT_EQ(ragged.size(), 3U);
    EXPECT_EQ(std::any_cast<int>(ragged[0][1]), 4);
    EXPECT_FALSE(ragged[1][1].has_value());
    EXPECT_FALSE(ragged[2][1].has_value());
    EXPECT_EQ(std::any_cast<int>(ragged[2][2]), 9);  // 10 lies beyond the first row's width
}

TEST_F(DataUtilityTest, DestroyVectorAndElements) {
    struct Destroyable {
        std::vector<int>* order;
        int id;
        void destroy() const { order->push_back(id); }
    };
    std::vector<int> order;
    // The null entry must be passed over, while the others are destroyed from front to back before
    // the list is emptied.
    std::vector<std::shared_ptr<Destroyable>> list = {std::make_shared<Destroyable>(Destroyable{&order, 1}), nullptr,
                                                      std::make_shared<Destroyable>(Destroyable{&order, 2})};
    DataUtility::destroyVectorAndElements(list);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(list.empty());
}

}  // namespace
