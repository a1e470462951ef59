soliva_test_suite(puzzle/engine/scenery LABEL unit)
add_dependencies(test_puzzle_engine_scenery soliva_assets)
target_compile_definitions(test_puzzle_engine_scenery PRIVATE SOLIVA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/puzzle/engine/scenery/golden"
                                                SOLIVA_GOLDEN_OUT="${CMAKE_CURRENT_BINARY_DIR}/scenery-actual"
                                                SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                SOLIVA_ASSET_ROOT="${SOLIVA_ASSET_ROOT}")
