// The sound types of the sound manager and the special values of its loop and position arguments.
#pragma once

namespace core::sounds {

struct SoundDefines {
    /// Every type, in the all-sounds and type operations.
    static constexpr int TYPE_ALL = -1;
    static constexpr int TYPE_SFX = 0;
    /// Loops endlessly unless a loop count is given.
    static constexpr int TYPE_MUSIC = 1;
    static constexpr int TYPE_VOICEOVER = 2;
    static constexpr int TYPE_NUM = 3;
    /// Loop argument: as the sound list says.
    static constexpr int DEFAULT_LOOPS = -2;
    static constexpr int INFINITE_LOOPS = -1;
    /// Start position argument: a random point of the sound.
    static constexpr double RANDOM_POSITION = -1;
    /// A declared ceiling; the limit enforced is each sound's own maxPlaybacks.
    static constexpr int MAX_PLAYBACKS = 32;
};

}  // namespace core::sounds
