// soliva-pictures: draws every picture of an art recipe into its own PNG file, <out>/<name>.png.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "common/ArtRecipe.hpp"
#include "common/CommandLine.hpp"

int main(int argc, char** argv) {
    try {
        const tools::CommandLine args(argc, argv);
        const std::filesystem::path out(args.get("out"));
        std::filesystem::create_directories(out);
        for (const auto& item : tools::ArtRecipe::render(args.get("recipe"), args.get("art")))
            item.picture.savePng((out / (item.name + ".png")).string());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soliva-pictures: %s\n", e.what());
        return 1;
    }
}
