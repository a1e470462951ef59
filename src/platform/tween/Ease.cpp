/*
 * Maps progress t to an eased fraction and converts between Ease values and their names. applyEase
 * settles both ends first, then picks a formula; the polynomial curves share powIn, from which
 * powOut and powInOut are mirrored. Names are found by casting between enum value and index, so
 * kNames must keep the order of Ease.
 */
#include "platform/tween/Ease.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace platform::tween {

namespace {

// BackIn equals t*t*((kBack + 1)*t - kBack), so it runs below 0 until t is about 0.63.
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;
// The sine is fed t * 10, so one swing lasts 0.3 of the tween; the in-out form uses 20 * t and
// 4.5, giving 0.225.
constexpr double kElastic = 2 * std::numbers::pi / 3;
constexpr double kElasticInOut = 2 * std::numbers::pi / 4.5;

double powIn(double t, int n) {
    double r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
// powIn turned around both axes: t = 0.25 with n = 2 gives 1 - 0.5625 = 0.4375.
double powOut(double t, int n) {
    return 1 - powIn(1 - t, n);
}
// Two half-size curves that meet at 0.5: with n = 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
double powInOut(double t, int n) {
    return t < 0.5 ? powIn(2 * t, n) / 2 : 1 - powIn(-2 * t + 2, n) / 2;
}

constexpr std::array<std::string_view, 25> kNames{
    "linear",     "quadIn",  "quadOut",  "quadInOut",  "cubicIn",   "cubicOut",   "cubicInOut",  "quartIn", "quartOut",
    "quartInOut", "quintIn", "quintOut", "quintInOut", "sineIn",    "sineOut",    "sineInOut",   "expoIn",  "expoOut",
    "expoInOut",  "backIn",  "backOut",  "backInOut",  "elasticIn", "elasticOut", "elasticInOut"};

}  // namespace

double applyEase(Ease ease, double t) {
    if (!(t > 0)) return 0;  // also NaN
    // Needed for an exact finish: the ExpoOut formula alone would stop at 1 - 1/1024.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::QuadIn:
            return powIn(t, 2);
        case Ease::QuadOut:
            return powOut(t, 2);
        case Ease::QuadInOut:
            return powInOut(t, 2);
        case Ease::CubicIn:
            return powIn(t, 3);
        case Ease::CubicOut:
            return powOut(t, 3);
        case Ease::CubicInOut:
            return powInOut(t, 3);
        case Ease::QuartIn:
            return powIn(t, 4);
        case Ease::QuartOut:
            return powOut(t, 4);
        case Ease::QuartInOut:
            return powInOut(t, 4);
        case Ease::QuintIn:
            return powIn(t, 5);
        case Ease::QuintOut:
            return powOut(t, 5);
        case Ease::QuintInOut:
            return powInOut(t, 5);
        case Ease::SineIn:
            return 1 - std::cos(t * std::numbers::pi / 2);
        case Ease::SineOut:
            return std::sin(t * std::numbers::pi / 2);
        case Ease::SineInOut:
            return -(std::cos(std::numbers::pi * t) - 1) / 2;
        case Ease::ExpoIn:
            return std::pow(2.0, 10 * t - 10);
        case Ease::ExpoOut:
            return 1 - std::pow(2.0, -10 * t);
        case Ease::ExpoInOut:
            return t < 0.5 ? std::pow(2.0, 20 * t - 10) / 2 : (2 - std::pow(2.0, -20 * t + 10)) / 2;
        case Ease::BackIn:
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::BackOut:
            // Passes 1 before settling; t = 0.5 already gives about 1.088.
            return 1 + (kBack + 1) * powIn(t - 1, 3) + kBack * powIn(t - 1, 2);
        case Ease::BackInOut:
            return t < 0.5 ? (powIn(2 * t, 2) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                           : (powIn(2 * t - 2, 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
        case Ease::ElasticIn:
            // The 10.75 offset puts the sine at -1 when t reaches 1, so the curve arrives at 1
            // without a jump.
            return -std::pow(2.0, 10 * t - 10) * std::sin((t * 10 - 10.75) * kElastic);
        case Ease::ElasticOut:
            return std::pow(2.0, -10 * t) * std::sin((t * 10 - 0.75) * kElastic) + 1;
        case Ease::ElasticInOut:
            // The 11.125 offset does the same at t = 0.5, where both halves give 0.5.
            return t < 0.5 ? -(std::pow(2.0, 20 * t - 10) * std::sin((20 * t - 11.125) * kElasticInOut)) / 2
                           : (std::pow(2.0, -20 * t + 10) * std::sin((20 * t - 11.125) * kElasticInOut)) / 2 + 1;
    }
    // A value that matches no case is eased linearly.
    return t;
}

std::string_view easeName(Ease ease) {
    // at() throws std::out_of_range for a value beyond the table.
    return kNames.at(static_cast<std::size_t>(ease));
}

std::optional<Ease> easeByName(std::string_view name) {
    // The match is exact, including case; an unknown name gives nullopt.
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace platform::tween
