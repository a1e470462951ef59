soliva_test_suite(puzzle/game LABEL unit)
target_compile_definitions(test_puzzle_game PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
