// soliva-synth: renders one sound or music recipe into a 16-bit WAV file.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "common/CommandLine.hpp"
#include "sound/SoundRecipe.hpp"

// Reads the recipe before touching the output folder, so one that cannot be read leaves no new
// directory behind. Anything derived from std::exception ends as a line on stderr and exit status
// 1.
int main(int argc, char** argv) {
    try {
        const tools::CommandLine args(argc, argv);
        const auto recipe = tools::SoundRecipe::read(args.get("recipe"));
        const std::filesystem::path out(args.get("wav"));
        std::filesystem::create_directories(out.parent_path());
        recipe.render().writeWav(out.string(), recipe.stereo());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soliva-synth: %s\n", e.what());
        return 1;
    }
}
