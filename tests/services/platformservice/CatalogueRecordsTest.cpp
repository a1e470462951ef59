// The platform's user and locale records as read from reply objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/platformservice/catalogue/Locale.hpp"
#include "services/platformservice/catalogue/UserDetails.hpp"

namespace {

namespace cat = services::platformservice::catalogue;
using nlohmann::ordered_json;

TEST(UserDetailsRecord, ReadsEveryFieldFromItsMember) {
    const cat::UserDetails details(ordered_json::parse(R"({
        "UserId": "42", "Username": "ann", "Login": "fb100", "FullName": "Ann Lee", "FirstName": "Ann",
        "LastName": "Lee", "Gender": "female", "Birthday": "01/02/1990", "Email": "ann@example.com",
        "SubscriptionFlag": "1", "City": "Oslo", "State": "Oslo", "Country": "NO",
        "DateEntered": "/Date(1700000000000)/", "DateChanged": "/Date(1700000000000+0100)/",
        "LocaleKey": "nb_NO", "LocaleId": 7, "Locale": {"Key": "nb_NO"}})"));
    // The id and the subscription flag arrive as text and LocaleId as a number; the accessors give
    // integers for both forms.
    EXPECT_EQ(details.userId(), 42);
    EXPECT_EQ(details.username(), "ann");
    EXPECT_EQ(details.login(), "fb100");
    EXPECT_EQ(details.fullName(), "Ann Lee");
    EXPECT_EQ(details.firstName(), "Ann");
    EXPECT_EQ(details.lastName(), "Lee");
    EXPECT_EQ(details.gender(), "female");
    EXPECT_EQ(details.birthday(), "01/02/1990");
    EXPECT_EQ(details.email(), "ann@example.com");
    EXPECT_EQ(details.subscriptionFlag(), 1);
    EXPECT_EQ(details.city(), "Oslo");
    EXPECT_EQ(details.state(), "Oslo");
    EXPECT_EQ(details.country(), "NO");
    EXPECT_EQ(details.dateEntered(), std::int64_t{1700000000000});
    // The offset +0100 adds one hour, 3,600,000 ms, so this date differs from dateEntered although
    // both hold the same digits.
    EXPECT_EQ(details.dateChanged(), std::int64_t{1700000000000} + 3600000);
    EXPECT_EQ(details.localeKey(), "nb_NO");
    EXPECT_EQ(details.localeId(), 7);
    EXPECT_EQ(details.locale(), nullptr) << "nothing fills the locale";
}

TEST(UserDetailsRecord, AbsentMembersLeaveTheDefaults) {
    // Covers a record that is null rather than an object, one without members, and one whose dates
    // are present but empty or null. Missing texts and dates become nullopt while missing integers
    // become 0, so a caller cannot tell an absent id from an id of 0.
    for (const auto* record : {"null", "{}", R"({"DateEntered":"","DateChanged":null})"}) {
        SCOPED_TRACE(record);
        const cat::UserDetails details(ordered_json::parse(record));
        EXPECT_EQ(details.userId(), 0);
        EXPECT_EQ(details.username(), std::nullopt);
        EXPECT_EQ(details.email(), std::nullopt);
        EXPECT_EQ(details.country(), std::nullopt);
        EXPECT_EQ(details.localeKey(), std::nullopt);
        EXPECT_EQ(details.subscriptionFlag(), 0);
        EXPECT_FALSE(details.isSubscribed());
        EXPECT_EQ(details.dateEntered(), std::nullopt);
        EXPECT_EQ(details.dateChanged(), std::nullopt);
        EXPECT_EQ(details.localeId(), 0);
    }
}

TEST(UserDetailsRecord, IsSubscribedExactlyWhenTheFlagIsNotZero) {
    struct Case {
        std::string_view flag;
        bool subscribed;
    };
    // The flag is compared with zero, not with one, so 2 and -1 count as subscribed. It may come
    // as a number or as quoted text, and null reads as 0.
    const std::vector<Case> cases{{"0", false}, {"\"0\"", false}, {"1", true}, {"\"1\"", true},
                                  {"2", true},  {"-1", true},     {"null", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flag));
        // Splices the raw JSON text of the case into the record, which lets one table hold
        // numbers, quoted texts and null.
        const cat::UserDetails details(ordered_json::parse(R"({"SubscriptionFlag":)" + std::string(c.flag) + "}"));
        EXPECT_EQ(details.isSubscribed(), c.subscribed);
    }
}

TEST(UserDetailsRecord, IntegerMembersReadTheLeadingWholeNumber) {
    struct Case {
        std::string_view value;
        std::int32_t parsed;
    };
    // Leading blanks and a sign are accepted and reading stops at the first other character, so "
    // 7 apples" gives 7. Fractions are cut towards zero: -12.9 gives -12. A value outside 32 bits
    // becomes 0 and is not clamped, as 2147483648, one above the maximum, shows. Booleans and
    // arrays give 0 too. The LL suffix keeps the lowest value's digits in a wide type before the
    // minus applies.
    const std::vector<Case> cases{
        {R"("42")", 42},          {R"(" 7 apples")", 7},   {R"("-3")", -3},
        {R"("+5")", 5},           {"12", 12},              {"12.9", 12},
        {"-12.9", -12},           {R"("abc")", 0},         {R"("")", 0},
        {R"("2147483647")", 2147483647}, {R"("-2147483648")", -2147483648LL},
        {R"("2147483648")", 0},   {R"("99999999999999999999")", 0},
        {"1e300", 0},             {"true", 0},             {"[1]", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value));
        // Checks the parser alone and then through a record, so that the field is known to follow
        // the same rules.
        EXPECT_EQ(cat::UserDetails::parseAsInt(ordered_json::parse(c.value)), c.parsed);
        const cat::UserDetails details(ordered_json::parse(R"({"UserId":)" + std::string(c.value) + "}"));
        EXPECT_EQ(details.userId(), c.parsed);
    }
}

TEST(UserDetailsRecord, DestroyDropsTheDates) {
    // The dates come here as plain digits in a text, without the /Date()/ wrapper, and are read as
    // well.
    cat::UserDetails details(
        ordered_json::parse(R"({"DateEntered":"1700000000000","DateChanged":"1700000000001","Login":"x"})"));
    ASSERT_TRUE(details.dateEntered().has_value());
    details.destroy();
    EXPECT_EQ(details.dateEntered(), std::nullopt);
    EXPECT_EQ(details.dateChanged(), std::nullopt);
    // Texts outlive destroy(); of the fields checked here only the two dates are dropped.
    EXPECT_EQ(details.login(), "x");
}

TEST(LocaleRecord, ReadsItsFields) {
    const cat::Locale locale(
        ordered_json::parse(R"({"LocaleId":"3","Key":"de_DE","NativeName":"Deutsch","EnglishName":"German"})"));
    EXPECT_EQ(locale.localeId(), 3);
    EXPECT_EQ(locale.key(), "de_DE");
    EXPECT_EQ(locale.nativeName(), "Deutsch");
    EXPECT_EQ(locale.englishName(), "German");

    // A locale built without a record has the same defaults as one with missing members: 0 for the
    // id and nullopt for the texts.
    const cat::Locale empty;
    EXPECT_EQ(empty.localeId(), 0);
    EXPECT_EQ(empty.key(), std::nullopt);
    EXPECT_EQ(empty.englishName(), std::nullopt);
}

}  // namespace
