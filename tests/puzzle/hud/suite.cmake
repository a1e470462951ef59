soliva_test_suite(puzzle/hud LABEL unit LINK pugixml::pugixml)
add_dependencies(test_puzzle_hud soliva_assets)
target_compile_definitions(test_puzzle_hud PRIVATE SOLIVA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/puzzle/hud/golden"
                                           SOLIVA_GOLDEN_OUT="${CMAKE_CURRENT_BINARY_DIR}/hud-actual"
                                           SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                           SOLIVA_ASSET_ROOT="${SOLIVA_ASSET_ROOT}")
