#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/platformservice/calls/NetworkManagerUtil.hpp"

namespace {

using nlohmann::ordered_json;
using services::platformservice::calls::NetworkManagerUtil;

constexpr const char* kSalt = "TestSalt0123456789";

// Expected digests were computed with `printf '%s' TEXT | md5sum`.
struct SignatureRow {
    const char* name;
    std::vector<ordered_json> values;
    const char* digest;
};

TEST(Signature, DigestOfTheValueTextsAndTheSalt) {
    const std::vector<SignatureRow> rows = {
        // "500true1798761600000TestSalt0123456789"
        {"score, flag, time stamp", {500, true, "1798761600000"}, "a9ca04e8578392784185667b7c6b4270"},
        // "aTestSalt0123456789": null and the text "null" add nothing
        {"null and \"null\"", {nullptr, "null", "a"}, "f931c07786a27b46ab78eb122ac9d06f"},
        // "0false1798761600000TestSalt0123456789": zero is a value
        {"zero kept", {0, false, "1798761600000"}, "18dd928da5b93fb8c94fedf65b9398e6"},
        {"zero as a real", {0.0, false, "1798761600000"}, "18dd928da5b93fb8c94fedf65b9398e6"},
        // UTF-8 bytes of "Zoë日本" then the salt
        {"non-ASCII as UTF-8", {"Zo\xc3\xab", "\xe6\x97\xa5\xe6\x9c\xac"}, "32c5a7ccee08ae84df00ff0f6b7ef8d4"},
        // "2.51e+21-3TestSalt0123456789": ECMAScript number texts
        {"number texts", {2.5, 1e21, -3}, "0d385e5416cb3ef133ab129d926a976b"},
        // "a,b,1TestSalt0123456789"
        {"array joined", {ordered_json::array({"a", "b", 1})}, "815f8cdc2e144249227e20d8cfd4a5f6"},
        {"nothing but the salt", {}, "c81fa08cdba802dfd342adb21c6f414f"},
        {"empty text adds nothing", {"", nullptr}, "c81fa08cdba802dfd342adb21c6f414f"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(NetworkManagerUtil::createSignature(row.values, kSalt), row.digest) << row.name;
}

TEST(Signature, NoSaltIsTheDigestOfTheValuesAlone) {
    // "500true1798761600000"
    EXPECT_EQ(NetworkManagerUtil::createSignature({500, true, "1798761600000"}, ""),
              "50534a27342e6e6eb84840c0f0ae42ae");
}

struct ServerTimeRow {
    const char* text;
    std::optional<std::int64_t> ms;
};

TEST(ServerTime, FirstDigitRunShiftedByAnHhmmOffset) {
    constexpr std::int64_t kMs = 1700000000000;
    const std::vector<ServerTimeRow> rows = {
        {"/Date(1700000000000)/", kMs},
        {"/Date(1700000000000+0530)/", kMs + (5 * 60 + 30) * 60'000},
        {"/Date(1700000000000-0330)/", kMs - (3 * 60 + 30) * 60'000},
        {"/Date(1700000000000+0000)/", kMs},
        {"/Date(1700000000000+0400)/", kMs + 4 * 3'600'000},
        {"1700000000000", kMs},
        {"0", 0},
        // A sign without digits after it is no offset.
        {"1700000000000+", kMs},
        {"1700000000000-)/", kMs},
        // A second run that is no ±HHMM is no date.
        {"/Date(1700000000000+05300)/", std::nullopt},
        {"/Date(1700000000000+530)/", std::nullopt},
        {"/Date(1700000000000+0560)/", std::nullopt},
        // No digits, or a first run past 64 bits.
        {"", std::nullopt},
        {"/Date()/", std::nullopt},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt},
        {"1234567890123456789012345678901234567890", std::nullopt},
        {"9223372036854775807+0001", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(NetworkManagerUtil::msFromServerTime(row.text), row.ms) << row.text;
}

TEST(NetworkManagerUtil, RelativePaths) {
    const std::vector<std::pair<const char*, bool>> rows = {
        {"images/a.png", true},
        {"ftp://host/a", true},
        {"http://host/a", false},
        {"https://host/a", false},
        {"", true},
        {"a/b?u=http://x", false},
    };
    for (const auto& [path, relative] : rows) EXPECT_EQ(NetworkManagerUtil::isRelativePath(path), relative) << path;
}

TEST(NetworkManagerUtil, XmlAttributesBecomeTextMembers) {
    EXPECT_EQ(NetworkManagerUtil::xmlToObjectFlat(R"(<item id="7" name="Gem" empty=""><child a="1"/></item>)"),
              ordered_json({{"id", "7"}, {"name", "Gem"}, {"empty", ""}}));
    EXPECT_EQ(NetworkManagerUtil::xmlToObjectFlat("<broken"), ordered_json::object());
    EXPECT_EQ(NetworkManagerUtil::xmlToObjectFlat(""), ordered_json::object());
}

TEST(NetworkManagerUtil, KeyAndQuantityLists) {
    const auto records = ordered_json::parse(R"([
        {"Key": "gem", "Id": "ignored", "Quantity": 3},
        {"Id": 12, "Quantity": "4"},
        {"SKU": "pack", "Quantity": 1.5},
        {"Quantity": 9},
        {"Key": null, "SKU": "last"}
    ])");
    EXPECT_EQ(NetworkManagerUtil::serializeKeyAndQuantityList(records), "gem,3;12,4;pack,1.5;last,;");
    EXPECT_EQ(NetworkManagerUtil::serializeKeyAndQuantityList(ordered_json::object()), "");

    EXPECT_EQ(NetworkManagerUtil::deserializeKeyAndQuantityList(";gem,3;;12,4;"),
              ordered_json::parse(R"([{"Key":"gem","Quantity":"3"},{"Key":"12","Quantity":"4"}])"));
    EXPECT_EQ(NetworkManagerUtil::deserializeKeyAndQuantityList(""), ordered_json::array());
    EXPECT_EQ(NetworkManagerUtil::deserializeKeyAndQuantityList("lonely"),
              ordered_json::parse(R"([{"Key":"lonely","Quantity":null}])"));

    EXPECT_EQ(NetworkManagerUtil::serializeKeyAndIncrementList(
                  ordered_json::parse(R"([{"Key":"a","Increment":2},{"Key":"b","Increment":-1}])")),
              "a,2;b,-1;");
}

}  // namespace
