soliva_test_suite(puzzle/engine/pictures LABEL unit)
add_dependencies(test_puzzle_engine_pictures soliva_assets)
target_compile_definitions(test_puzzle_engine_pictures PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                 SOLIVA_ASSET_ROOT="${SOLIVA_ASSET_ROOT}"
                                                 SOLIVA_PICTURES_OUT="${CMAKE_CURRENT_BINARY_DIR}/pictures-out")
