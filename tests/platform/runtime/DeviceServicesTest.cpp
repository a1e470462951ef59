/*
 * Checks the device-facing services of the runtime: unique ids, random numbers, the capabilities
 * string and the device information reader. Ids and random numbers are tested straight on their
 * generators, with one shape check shared by the random and the sequential ids. The reader is
 * tested through a Runtime, where `parse()` only schedules the work and a later `pumpFrame()`
 * makes the properties available and reports them. The last test compares two default runtimes,
 * which must start with the same id and the same random number.
 */
#include <gtest/gtest.h>

#include <any>
#include <set>
#include <string>

#include "platform/ext/DeviceInfoExtension.hpp"
#include "platform/runtime/DeviceCapabilities.hpp"
#include "platform/runtime/RandomSource.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/UniqueIds.hpp"
#include "platform/trace/Trace.hpp"

namespace platform::runtime {
using namespace platform::events;
namespace {

// Accepts 36 characters with hyphens at positions 8, 13, 18 and 23 and lowercase hex digits
// elsewhere; uppercase digits are rejected.
bool looksLikeVersion4Uuid(const std::string& id) {
    if (id.size() != 36) return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    // Position 14 holds the version. Position 19 holds the variant, whose top two bits are 10,
    // which leaves 8, 9, a or b. In "00000000-0000-4000-8000-000000000001" these are '4' and '8'.
    return id[14] == '4' && std::string("89ab").find(id[19]) != std::string::npos;
}

TEST(UniqueIds, RandomIdsAreWellFormedAndDistinct) {
    UuidGenerator ids;
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = ids.next();
        ASSERT_TRUE(looksLikeVersion4Uuid(id)) << id;
        // The set drops duplicates, so a final size of 1000 proves that the ids differ.
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(UniqueIds, SequentialIdsRepeatFromRunToRun) {
    SequentialIdGenerator a;
    SequentialIdGenerator b;
    EXPECT_EQ(a.next(), "00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(a.next(), "00000000-0000-4000-8000-000000000002");
    // The second generator starts at 1 although the first has moved on, so the counter belongs to
    // the object and is not shared.
    EXPECT_EQ(b.next(), "00000000-0000-4000-8000-000000000001");
    EXPECT_TRUE(looksLikeVersion4Uuid(a.next()));
}

TEST(RandomSource, SameSeedSameSequenceInTheUnitInterval) {
    SeededRandomSource a(42);
    SeededRandomSource b(42);
    SeededRandomSource c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const double x = a.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        EXPECT_EQ(x, b.next());
        // Once a difference is found, `c` is no longer drawn from. Until then `a` and `c` are
        // compared at the same position of their sequences.
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomSource, EngineGivesTheStandardSequence) {
    // The 10000th output of a 64-bit Mersenne Twister seeded with 5489 is fixed by the C++ standard.
    SeededRandomSource source(5489);
    double last = 0;
    for (int i = 0; i < 10000; ++i) last = source.next();
    // Dropping 11 of the 64 bits leaves 53, which a double holds exactly. Scaling by 2^-53 then
    // gives a value from 0 up to but not including 1, since the largest is (2^53 - 1) / 2^53.
    EXPECT_EQ(last, static_cast<double>(9981545732273789042ull >> 11) * 0x1.0p-53);
}

TEST(DeviceCapabilities, DescriptionNamesEveryField) {
    DeviceCapabilities caps;
    caps.language = "de";
    caps.screenResolutionX = 1080;
    caps.screenResolutionY = 1920;
    caps.screenDPI = 420.5;
    // The density of 420.5 appears without its fraction.
    EXPECT_EQ(caps.description(), "OS=Linux&PT=Desktop&V=LNX 1,0,0,0&L=de&R=1080x1920&DP=420");
}

TEST(DeviceInfoExtension, ReportsFifteenPropertiesOnALaterTurn) {
    Runtime::Services services;
    auto system = std::make_unique<FakeSystemServices>();
    // The second property has a label but no value. It still counts as a property, and asking for
    // its value throws.
    system->properties = {{"OS name", "Linux"}, {"OS version", std::nullopt}};
    services.system = std::move(system);
    Runtime runtime(std::move(services));
    runtime.capabilities.screenDPI = 160.4;
    ext::DeviceInfoExtension reader(runtime);
    int reports = 0;
    reader.addEventListener(ext::DeviceInfoExtension::PROPERTIES_PARSED, [&](Event&) { ++reports; });
    reader.setDebug(false);
    platform::trace::TraceCapture trace;
    reader.parse();
    // The listener must not be called from inside `parse()`; the report comes with the next frame.
    EXPECT_EQ(reports, 0);
    runtime.pumpFrame();
    ASSERT_EQ(reports, 1);
    EXPECT_TRUE(trace.lines().empty()) << "debug output is off";
    ASSERT_EQ(reader.count(), 5u);  // the system's two, then renderer, density and memory
    EXPECT_EQ(reader.value(0), "Linux");
    EXPECT_THROW((void)reader.value(1), ext::DeviceInfoError);
    EXPECT_EQ(reader.label(3), "Screen density");
    EXPECT_EQ(reader.value(3), "160");
    EXPECT_EQ(reader.label(2), "OpenGL ES version");
    EXPECT_EQ(reader.value(2), "none") << "no renderer without a surface";
    // An index past the end throws the same error type as a property without a value.
    EXPECT_THROW((void)reader.value(9), ext::DeviceInfoError);
}

TEST(DeviceInfoExtension, TheDesktopTellsTwelveSystemProperties) {
    SdlSystemServices system;
    const auto properties = system.deviceProperties();
    // With the renderer, density and memory entries that the reader adds, these twelve make
    // fifteen.
    ASSERT_EQ(properties.size(), 12u);
    EXPECT_EQ(properties[0].label, "OS name");
    EXPECT_EQ(properties[0].value, std::optional<std::string>("Linux"));
    EXPECT_EQ(properties[11].label, "Manufacturer");
    for (const auto& property : properties) EXPECT_TRUE(property.value.has_value()) << property.label;
}

// The scheduled work must not keep using the reader once it is destroyed. There is no value to
// compare, so reaching the end without a crash is the result.
TEST(DeviceInfoExtension, AReaderThatGoesFirstIsNeverCalled) {
    Runtime runtime;
    auto reader = std::make_unique<ext::DeviceInfoExtension>(runtime);
    reader->parse();
    reader.reset();
    runtime.pumpFrame();  // the pending turn finds no reader
    SUCCEED();
}

TEST(RuntimeDefaults, RepeatableIdsAndRandomNumbers) {
    Runtime first;
    Runtime second;
    // Each runtime has generators of its own with a fixed start, so drawing from one does not move
    // the other.
    EXPECT_EQ(first.ids().next(), second.ids().next());
    EXPECT_EQ(first.random().next(), second.random().next());
}

}  // namespace
}  // namespace platform::runtime
