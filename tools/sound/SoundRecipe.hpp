// Reads a sound recipe (.sound: an effect) or a music recipe (.music: a loop) into voices and renders it.
#pragma once

#include <string>
#include <vector>

#include "sound/StereoBuffer.hpp"
#include "sound/Voice.hpp"

namespace tools {

/// The formats are described in docs/art-style.md ("Sounds"). Every error names the file and line.
class SoundRecipe {
public:
    /// Throws std::runtime_error on a line it cannot read, or a music length that does not match its bars.
    [[nodiscard]] static SoundRecipe read(const std::string& path);

    [[nodiscard]] double length() const { return length_; }
    [[nodiscard]] bool loops() const { return loop_; }
    [[nodiscard]] bool stereo() const { return stereo_; }
    [[nodiscard]] const std::vector<Voice>& voices() const { return voices_; }
    /// Mixes every voice, adds the echo, levels the peak; a loop wraps its tails round to the start.
    [[nodiscard]] StereoBuffer render() const;

    /// A note name (C4, F#5, Bb3) or a number of Hz; throws std::runtime_error for anything else.
    [[nodiscard]] static double pitch(const std::string& text);

private:
    double length_ = 0;
    bool loop_ = false;
    bool stereo_ = false;
    double peak_ = 0.85;
    double echoDelay_ = 0;
    double echoFeedback_ = 0;
    int echoTaps_ = 0;
    std::vector<Voice> voices_;

    friend class RecipeReader;
};

}  // namespace tools
