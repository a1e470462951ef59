soliva_test_suite(puzzle/connected LABEL unit)
target_compile_definitions(test_puzzle_connected PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
