/*
 * Checks the easing curves as pure functions from progress to eased value, and the lookup between
 * curves and their names. Exact end points are tested for the whole enum, middle values against
 * fixed numbers, and then the relations between the curves of one family. The loops walk the enum
 * by number, so they depend on its order: Linear first, then In, Out and InOut for each family.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/tween/Ease.hpp"

using platform::tween::applyEase;
using platform::tween::Ease;
using platform::tween::easeByName;
using platform::tween::easeName;

namespace {

// The loops run up to this value, so a curve added after ElasticInOut stays untested until this
// changes.
constexpr int kLast = static_cast<int>(Ease::ElasticInOut);

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i <= kLast; ++i) {
        const auto e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(easeName(e)));
        // Compared without tolerance, because a tween has to land on its end value and not merely
        // near it.
        EXPECT_EQ(applyEase(e, 0.0), 0.0);
        EXPECT_EQ(applyEase(e, 1.0), 1.0);
        // Progress outside [0, 1] is clamped.
        EXPECT_EQ(applyEase(e, -0.5), 0.0);
        EXPECT_EQ(applyEase(e, 1.5), 1.0);
    }
}

struct Sample {
    Ease ease;
    double t;
    double expected;
};

TEST(EaseTest, MidValuesFollowTheStandardFormulas) {
    // For example, QuartInOut at 0.75 is 1 - 8 * 0.25^4 = 0.96875. Back and elastic curves leave
    // the range 0 to 1 on the way, so BackIn is negative at 0.5 and BackOut is above 1.
    const std::array<Sample, 27> samples{{
        {Ease::Linear, 0.3, 0.3},
        {Ease::QuadIn, 0.5, 0.25},
        {Ease::QuadOut, 0.5, 0.75},
        {Ease::QuadOut, 0.25, 0.4375},
        {Ease::QuadInOut, 0.25, 0.125},
        {Ease::CubicIn, 0.5, 0.125},
        {Ease::CubicOut, 0.5, 0.875},
        {Ease::CubicInOut, 0.25, 0.0625},
        {Ease::QuartIn, 0.5, 0.0625},
        {Ease::QuartOut, 0.5, 0.9375},
        {Ease::QuartInOut, 0.75, 0.96875},
        {Ease::QuintIn, 0.5, 0.03125},
        {Ease::QuintOut, 0.5, 0.96875},
        {Ease::QuintInOut, 0.25, 0.015625},
        {Ease::SineIn, 0.25, 0.07612046748871326},
        {Ease::SineOut, 0.25, 0.3826834323650898},
        {Ease::SineInOut, 0.5, 0.5},
        {Ease::ExpoIn, 0.5, 0.03125},
        {Ease::ExpoOut, 0.5, 0.96875},
        {Ease::ExpoInOut, 0.25, 0.015625},
        {Ease::BackIn, 0.5, -0.0876975},
        {Ease::BackOut, 0.5, 1.0876975},
        {Ease::BackInOut, 0.25, -0.09968184375},
        {Ease::BackInOut, 0.5, 0.5},
        {Ease::ElasticIn, 0.5, -0.015625},
        {Ease::ElasticOut, 0.5, 1.015625},
        {Ease::ElasticInOut, 0.25, 0.011969444423734044},
    }};
    for (const auto& s : samples) {
        SCOPED_TRACE(std::string(easeName(s.ease)) + " at " + std::to_string(s.t));
        EXPECT_NEAR(applyEase(s.ease, s.t), s.expected, 1e-9);
    }
}

TEST(EaseTest, OutMirrorsInAndInOutJoinsBothHalves) {
    // Steps over whole families of three, starting at QuadIn because Linear has no variants.
    for (int family = static_cast<int>(Ease::QuadIn); family <= kLast; family += 3) {
        const auto in = static_cast<Ease>(family);
        const auto out = static_cast<Ease>(family + 1);
        const auto inOut = static_cast<Ease>(family + 2);
        SCOPED_TRACE(std::string(easeName(in)));
        for (double t : {0.1, 0.2, 0.35, 0.6, 0.9}) {
            // Out is In turned half a circle: QuadOut at 0.25 is 1 - 0.75^2 = 0.4375.
            EXPECT_NEAR(applyEase(out, t), 1 - applyEase(in, 1 - t), 1e-9);
        }
        // Back and elastic in-out use their own constants; the power, sine and expo curves are the two halves.
        if (in == Ease::BackIn || in == Ease::ElasticIn) continue;
        // These stay below 0.5 so that 2 * t is still valid progress for the In curve. QuadInOut
        // at 0.25 is then QuadIn(0.5) / 2 = 0.125.
        for (double t : {0.1, 0.3, 0.45}) {
            EXPECT_NEAR(applyEase(inOut, t), applyEase(in, 2 * t) / 2, 1e-9);
            EXPECT_NEAR(applyEase(inOut, 1 - t), 1 - applyEase(in, 2 * t) / 2, 1e-9);
        }
    }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRefused) {
    for (int i = 0; i <= kLast; ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_EQ(easeByName(easeName(e)), e);
    }
    EXPECT_EQ(easeName(Ease::QuartInOut), "quartInOut");
    // The lookup is case-sensitive: names begin with a small letter.
    EXPECT_FALSE(easeByName("QuadOut").has_value());
    EXPECT_FALSE(easeByName("").has_value());
}

}  // namespace
