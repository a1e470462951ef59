soliva_test_suite(puzzle/engine/board LABEL unit)
target_compile_definitions(test_puzzle_engine_board PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
