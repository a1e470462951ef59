soliva_test_suite(puzzle/flow LABEL unit)
target_compile_definitions(test_puzzle_flow PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
