/*
 * Tests the object pool on its own and then the manager that keeps pools by id. An id is the type
 * name, joined to the info by an underscore when there is one. CountingFactory numbers the tokens
 * it makes from 1, and tokens write their pool hooks to a shared journal, so serials and journal
 * together show which object was handed out, in what order, and whether it was reused. The manager
 * finds the pool for a returned object from the object itself, so those tests register under the
 * token's real type name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/poolmanager/DefaultPoolManagerImplementation.hpp"
#include "core/poolmanager/DuplicateItemInPoolError.hpp"
#include "core/poolmanager/Pool.hpp"
#include "core/poolmanager/PoolNotRegistredError.hpp"

using core::poolmanager::DefaultPoolManagerImplementation;
using core::poolmanager::DuplicateItemInPoolError;
using core::poolmanager::IObjectFactory;
using core::poolmanager::IPoolable;
using core::poolmanager::Pool;
using core::poolmanager::PoolNotRegistredError;
using Names = std::vector<std::string>;

namespace poolmanager_test {

/// Numbered objects that log their hooks into a shared journal.
class Token : public IPoolable {
public:
    // The journal is shared with the factory, so the hooks of different tokens land in one list in
    // the order they ran.
    Token(int serial, std::optional<std::string> info, std::shared_ptr<Names> journal)
        : serial(serial), info_(std::move(info)), journal_(std::move(journal)) {}
    [[nodiscard]] std::optional<std::string> getObjectInfo() const override { return info_; }
    void onReturnToPool() override { journal_->push_back("return " + std::to_string(serial)); }
    void onGetFromPool() override { journal_->push_back("get " + std::to_string(serial)); }
    const int serial;

private:
    std::optional<std::string> info_;
    std::shared_ptr<Names> journal_;
};

// Adds no behaviour; it exists to have a type name of its own under the same base.
class OtherToken : public Token {
public:
    using Token::Token;
};

// Makes tokens whose serial is the number of the call that made them, and notes what each call
// asked for.
class CountingFactory : public IObjectFactory {
public:
    std::shared_ptr<IPoolable> createObject(const std::string& objectType,
                                            const std::optional<std::string>& info) override {
        asked.push_back(objectType + "|" + info.value_or("<none>"));
        ++calls;
        // The count has already gone up, so a failed call uses up a serial and the default of 0
        // matches no call.
        if (failAtCall == calls) return nullptr;
        return std::make_shared<Token>(calls, info, journal);
    }
    int calls = 0;
    int failAtCall = 0;
    Names asked;
    std::shared_ptr<Names> journal = std::make_shared<Names>();
};

// Works only for tokens; the cast gives null for anything else and the read would then be invalid.
int serialOf(const std::shared_ptr<IPoolable>& object) {
    return std::dynamic_pointer_cast<Token>(object)->serial;
}

}  // namespace poolmanager_test

using namespace poolmanager_test;

namespace {

// Runs the action and gives the text of the error it throws. An error of another type is not
// caught here and fails the test, so a match proves both the type and the message.
template <class E>
std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const E& error) {
        return error.what();
    }
    return "<no error>";
}

}  // namespace

TEST(Pool, IdsOfTypeAndInfo) {
    EXPECT_EQ(Pool::idFor("T", std::nullopt), "T");
    // Empty info still adds the underscore, which keeps its pool apart from the one without info.
    EXPECT_EQ(Pool::idFor("T", ""), "T_");
    EXPECT_EQ(Pool::idFor("T", "x"), "T_x");
}

TEST(Pool, GrowsByTheIncrementOnlyWhenEmpty) {
    auto factory = std::make_shared<CountingFactory>();
    Pool pool("T", "i", factory, 20, 2);
    EXPECT_EQ(pool.freeCount(), 0U);  // the capacity makes nothing
    EXPECT_EQ(factory->calls, 0);
    // Growing by two makes serials 1 and 2, and the newest goes out first. The next get takes 1
    // from the free list, and the third finds it empty, makes 3 and 4 and hands out 4.
    EXPECT_EQ(serialOf(pool.getObject()), 2);
    EXPECT_EQ(factory->calls, 2);
    EXPECT_EQ(serialOf(pool.getObject()), 1);
    EXPECT_EQ(factory->calls, 2);
    EXPECT_EQ(serialOf(pool.getObject()), 4);
    EXPECT_EQ(factory->calls, 4);
    EXPECT_EQ(factory->asked, (Names{"T|i", "T|i", "T|i", "T|i"}));
}

TEST(Pool, IncrementBelowOneMakesOneObject) {
    // Zero and negative increments count as one. Otherwise an empty pool could not grow and the
    // get would have nothing to give.
    for (std::int32_t increment : {0, -3}) {
        auto factory = std::make_shared<CountingFactory>();
        Pool pool("T", std::nullopt, factory, 0, increment);
        EXPECT_EQ(serialOf(pool.getObject()), 1) << increment;
        EXPECT_EQ(serialOf(pool.getObject()), 2) << increment;
        EXPECT_EQ(factory->calls, 2) << increment;
    }
}

TEST(Pool, LastInFirstOutWithHooks) {
    auto factory = std::make_shared<CountingFactory>();
    Pool pool("T", std::nullopt, factory);
    auto first = pool.getObject();
    auto second = pool.getObject();
    pool.returnObject(first);
    pool.returnObject(second);
    EXPECT_EQ(pool.getObject(), second);
    EXPECT_EQ(pool.getObject(), first);
    // The first two gets made one object each, so the default increment is one. New objects get
    // the get hook too, not just reused ones.
    EXPECT_EQ(*factory->journal, (Names{"get 1", "get 2", "return 1", "return 2", "get 2", "get 1"}));
}

TEST(Pool, DuplicateReturnResetsThenFails) {
    auto factory = std::make_shared<CountingFactory>();
    Pool pool("T", std::nullopt, factory);
    auto object = pool.getObject();
    pool.returnObject(object);
    factory->journal->clear();
    EXPECT_EQ(messageOf<DuplicateItemInPoolError>([&] { pool.returnObject(object); }),
              "Instance already in pool. Duplication detected!");
    // The return hook runs before the duplicate is found, so the object has been reset a second
    // time by the time the error is thrown. The free list still holds it once.
    EXPECT_EQ(*factory->journal, Names{"return 1"});
    EXPECT_EQ(pool.freeCount(), 1U);
    EXPECT_EQ(pool.getObject(), object);
    EXPECT_EQ(factory->calls, 1);
}

TEST(Pool, AcceptsObjectsItDidNotMake) {
    auto factory = std::make_shared<CountingFactory>();
    Pool pool("T", std::nullopt, factory);
    // Made without the factory. The pool keeps no list of its own objects, so it takes this one
    // and hands it out like any other.
    auto stranger = std::make_shared<Token>(99, std::nullopt, factory->journal);
    pool.returnObject(stranger);
    EXPECT_EQ(pool.getObject(), stranger);
    EXPECT_EQ(factory->calls, 0);
}

TEST(Pool, FactoryWithoutObjectLeavesThePoolAsItWas) {
    auto factory = std::make_shared<CountingFactory>();
    // With an increment of three the growth stops at its second call, and the object from the
    // first call must not stay behind in the pool. The retry makes 3, 4 and 5 and hands out 5.
    factory->failAtCall = 2;
    Pool pool("T", "i", factory, 0, 3);
    EXPECT_EQ(messageOf<std::runtime_error>([&] { (void)pool.getObject(); }),
              "Object factory gave no object for pool T_i");
    EXPECT_EQ(pool.freeCount(), 0U);
    EXPECT_TRUE(factory->journal->empty());
    // The next get tries afresh.
    EXPECT_EQ(serialOf(pool.getObject()), 5);

    // A missing factory is accepted at construction and fails at the first get, with the same
    // error as a factory that gives null.
    Pool noFactory("U", std::nullopt, nullptr);
    EXPECT_EQ(messageOf<std::runtime_error>([&] { (void)noFactory.getObject(); }),
              "Object factory gave no object for pool U");
}

TEST(Pool, NullReturnIsRefused) {
    auto factory = std::make_shared<CountingFactory>();
    Pool pool("T", std::nullopt, factory);
    EXPECT_THROW(pool.returnObject(nullptr), std::invalid_argument);
    EXPECT_EQ(pool.freeCount(), 0U);
}

TEST(Pool, ClearDropsFreeObjectsWithoutResetting) {
    auto factory = std::make_shared<CountingFactory>();
    Pool pool("T", std::nullopt, factory, 0, 2);
    auto out = pool.getObject();
    // Emptied first, so that any entry found after clear would come from clear itself.
    factory->journal->clear();
    pool.clear();
    EXPECT_EQ(pool.freeCount(), 0U);
    EXPECT_TRUE(factory->journal->empty());
    pool.returnObject(out);
    EXPECT_EQ(pool.getObject(), out);
    // Serial 2 was out during the clear and came back afterwards, so no third object was needed.
    // Clearing affects what is free, not what is handed out.
    EXPECT_EQ(factory->calls, 2);
}

class PoolManagerTest : public ::testing::Test {
protected:
    std::shared_ptr<CountingFactory> factory = std::make_shared<CountingFactory>();
    DefaultPoolManagerImplementation manager;
    // Must stay below the factory and the manager, because its initializer uses both and members
    // are set up in the order they are declared.
    std::string tokenType = manager.getObjectTypeForObject(Token(0, std::nullopt, factory->journal));
};

TEST_F(PoolManagerTest, ObjectTypeIsTheConcreteQualifiedName) {
    EXPECT_EQ(tokenType, "poolmanager_test::Token");
    const OtherToken other(0, std::nullopt, factory->journal);
    // The call goes through the base type, so the name has to come from the object's runtime type.
    const IPoolable& asBase = other;
    EXPECT_EQ(manager.getObjectTypeForObject(asBase), "poolmanager_test::OtherToken");
}

TEST_F(PoolManagerTest, NoInfoAndEmptyInfoAreTwoPools) {
    manager.registerObjectPool("T", std::nullopt, factory);
    manager.registerObjectPool("T", "", factory);
    EXPECT_EQ(manager.poolIds(), (Names{"T", "T_"}));
    EXPECT_TRUE(manager.isObjectPoolRegistered("T", std::nullopt));
    EXPECT_TRUE(manager.isObjectPoolRegistered("T", ""));
    EXPECT_FALSE(manager.isObjectPoolRegistered("T", "x"));
    (void)manager.getObject("T");
    (void)manager.getObject("T", "");
    EXPECT_EQ(factory->asked, (Names{"T|<none>", "T|"}));
}

TEST_F(PoolManagerTest, MultiRegistersTypesOuterInfosInner) {
    manager.registerObjectPoolMulti({"A", "B"}, {"x", "y"}, factory, 0, 2);
    EXPECT_EQ(manager.poolIds(), (Names{"A_x", "A_y", "B_x", "B_y"}));
    (void)manager.getObject("B", "y");
    // One get from B_y makes two objects and the other three pools make none, so registering alone
    // creates nothing.
    EXPECT_EQ(factory->calls, 2);
    DefaultPoolManagerImplementation other;
    other.registerObjectPoolMulti({"A"}, {std::nullopt, "x"}, factory);
    EXPECT_EQ(other.poolIds(), (Names{"A", "A_x"}));
}

TEST_F(PoolManagerTest, ReRegisteringStartsThePoolAfreshInItsPlace) {
    manager.registerObjectPool(tokenType, "i", factory, 0, 2);
    manager.registerObjectPool("Q", std::nullopt, factory);
    auto handedOut = manager.getObject(tokenType, "i");  // serial 2; serial 1 stays free
    manager.registerObjectPool(tokenType, "i", factory, 0, 1);
    // The replaced pool keeps its place ahead of Q instead of moving to the end.
    EXPECT_EQ(manager.poolIds(), (Names{tokenType + "_i", "Q"}));
    // The old free object is gone: the next get makes a new one.
    EXPECT_EQ(serialOf(manager.getObject(tokenType, "i")), 3);
    // The object from the old pool goes back into the new one.
    manager.returnObject(handedOut);
    EXPECT_EQ(manager.getObject(tokenType, "i"), handedOut);
}

// Both pools hold the same type, so the info stored in the token decides where it goes. The
// returns come in the opposite order to the gets, which would swap the objects if the pools were
// mixed up.
TEST_F(PoolManagerTest, ReturnRoutesByConcreteTypeAndOwnInfo) {
    manager.registerObjectPool(tokenType, "a", factory);
    manager.registerObjectPool(tokenType, "b", factory);
    auto fromA = manager.getObject(tokenType, "a");
    auto fromB = manager.getObject(tokenType, "b");
    manager.returnObject(fromB);
    manager.returnObject(fromA);
    EXPECT_EQ(manager.getObject(tokenType, "b"), fromB);
    EXPECT_EQ(manager.getObject(tokenType, "a"), fromA);
    EXPECT_EQ(factory->calls, 2);
}

// The template forms must lead to the same pool as the name written out, and a token returned the
// plain way must be found again by the typed get.
TEST_F(PoolManagerTest, TypedHelpersUseTheConcreteName) {
    manager.registerObjectPoolFor<Token>(std::nullopt, factory);
    EXPECT_TRUE(manager.isObjectPoolRegistered("poolmanager_test::Token", std::nullopt));
    auto token = manager.getObjectFor<Token>();
    ASSERT_NE(token, nullptr);
    manager.returnObject(token);
    EXPECT_EQ(manager.getObjectFor<Token>(), token);
}

TEST_F(PoolManagerTest, UnknownPoolsFailAndChangeNothing) {
    manager.registerObjectPool("Known", std::nullopt, factory);
    EXPECT_EQ(messageOf<PoolNotRegistredError>([&] { (void)manager.getObject("Nope", "i"); }),
              "Pool with id=Nope_i was not registred");
    EXPECT_EQ(messageOf<PoolNotRegistredError>([&] { (void)manager.getObject("Nope"); }),
              "Pool with id=Nope was not registred");
    // Its type and info give an id that was not registered. The error names that id, which shows
    // how the manager put it together.
    auto stray = std::make_shared<Token>(7, "z", factory->journal);
    EXPECT_EQ(messageOf<PoolNotRegistredError>([&] { manager.returnObject(stray); }),
              "Pool with id=poolmanager_test::Token_z was not registred");
    EXPECT_EQ(manager.poolIds(), Names{"Known"});
    EXPECT_EQ(factory->calls, 0);
    EXPECT_THROW(manager.returnObject(nullptr), std::invalid_argument);
}

TEST_F(PoolManagerTest, DuplicateReturnThroughTheManager) {
    manager.registerObjectPool(tokenType, std::nullopt, factory);
    auto object = manager.getObject(tokenType);
    manager.returnObject(object);
    EXPECT_EQ(messageOf<DuplicateItemInPoolError>([&] { manager.returnObject(object); }),
              "Instance already in pool. Duplication detected!");
}

TEST_F(PoolManagerTest, ClearEmptiesEveryPoolAndKeepsThem) {
    manager.registerObjectPool(tokenType, "a", factory, 0, 2);
    manager.registerObjectPool(tokenType, "b", factory, 0, 2);
    auto a = manager.getObject(tokenType, "a");
    (void)manager.getObject(tokenType, "b");
    manager.clear();
    EXPECT_EQ(manager.poolIds(), (Names{tokenType + "_a", tokenType + "_b"}));
    // Pool a made 1 and 2, pool b made 3 and 4. After the clear, b is empty, makes 5 and 6 and
    // hands out 6; without the clear it would have given 3.
    EXPECT_EQ(serialOf(manager.getObject(tokenType, "b")), 6);
    // Pool a still exists under its id, so an object handed out before the clear can come back to
    // it.
    manager.returnObject(a);
    EXPECT_EQ(manager.getObject(tokenType, "a"), a);
}
