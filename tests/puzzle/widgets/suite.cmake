soliva_test_suite(puzzle/widgets LABEL unit LINK pugixml::pugixml)
add_dependencies(test_puzzle_widgets soliva_assets)
target_compile_definitions(test_puzzle_widgets PRIVATE SOLIVA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/puzzle/widgets/golden"
                                               SOLIVA_GOLDEN_OUT="${CMAKE_CURRENT_BINARY_DIR}/widgets-actual"
                                               SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               SOLIVA_ASSET_ROOT="${SOLIVA_ASSET_ROOT}")
