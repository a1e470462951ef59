// The volume and pan of one playback, and the gains they give each output side.
#pragma once

namespace platform::audio {

/// Pan law (linear, as in the classic display runtime): left gain = volume * min(1, 1 - pan),
/// right gain = volume * min(1, 1 + pan). Pan 0 leaves both sides at full volume; pan 1 silences the left.
/// The gains apply to the source's left and right channels (a mono source feeds both sides alike).
struct SoundTransform {
    double volume = 1;
    double pan = 0;  ///< -1 left .. 1 right

    /// Pan is clamped to -1..1; a negative or non-finite volume plays silent, a non-finite pan as 0.
    [[nodiscard]] double leftGain() const;
    [[nodiscard]] double rightGain() const;
};

}  // namespace platform::audio
