soliva_test_suite(puzzle/tutorial/fue LABEL unit)
add_dependencies(test_puzzle_tutorial_fue soliva_assets)
target_compile_definitions(test_puzzle_tutorial_fue PRIVATE
                           SOLIVA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/puzzle/tutorial/fue/golden"
                           SOLIVA_GOLDEN_OUT="${CMAKE_CURRENT_BINARY_DIR}/fue-actual"
                           SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                           SOLIVA_ASSET_ROOT="${SOLIVA_ASSET_ROOT}")
