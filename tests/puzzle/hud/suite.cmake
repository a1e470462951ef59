soliva_test_suite(puzzle/hud LABEL unit)
target_compile_definitions(test_puzzle_hud PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
