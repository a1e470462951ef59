soliva_test_suite(tools LABEL unit LINK PkgConfig::MPG123)
add_dependencies(test_tools soliva_assets)
target_compile_definitions(test_tools PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               SOLIVA_ASSET_ROOT="${SOLIVA_ASSET_ROOT}"
                                               SOLIVA_PREVIEW_DIR="${PROJECT_BINARY_DIR}/asset-previews")
# The pipeline's own logic (templates, packing, sound recipes) is tested from its sources.
set(tool_dir ${PROJECT_SOURCE_DIR}/tools)
target_sources(test_tools PRIVATE ${tool_dir}/common/SvgTemplate.cpp ${tool_dir}/common/RectPacker.cpp
  ${tool_dir}/common/RecipeFile.cpp ${tool_dir}/sound/SoundRecipe.cpp ${tool_dir}/sound/StereoBuffer.cpp
  ${tool_dir}/sound/Voice.cpp)
target_include_directories(test_tools PRIVATE ${tool_dir} ${STB_INCLUDE_DIR})
# The game-services fake of tools/fake-services, from its sources over the loopback kit.
target_sources(test_tools PRIVATE ${tool_dir}/fake-services/FakeServices.cpp)
target_link_libraries(test_tools PRIVATE soliva_kit)
