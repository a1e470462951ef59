soliva_test_suite(puzzle/data LABEL unit)
target_compile_definitions(test_puzzle_data PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
