// Easing curves of tweens and keyframes: the standard in, out and in-out forms.
#pragma once

#include <optional>
#include <string_view>

namespace platform::tween {

/// Every curve maps 0 to exactly 0 and 1 to exactly 1; back and elastic overshoot in between.
enum class Ease {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    SineIn,
    SineOut,
    SineInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
};

/// The curve the engine uses when none is named.
inline constexpr Ease kDefaultEase = Ease::QuadOut;

/// The eased ratio for a linear progress `t`; `t` is clamped to [0, 1].
[[nodiscard]] double applyEase(Ease ease, double t);

/// Names as written in data files: "linear", "quadIn", "quadOut", "quadInOut", ... "elasticInOut".
[[nodiscard]] std::string_view easeName(Ease ease);
/// The curve of that name, or nothing for an unknown name.
[[nodiscard]] std::optional<Ease> easeByName(std::string_view name);

}  // namespace platform::tween
