soliva_test_suite(puzzle/engine/board/property LABEL unit TIMEOUT 300)
target_compile_definitions(test_puzzle_engine_board_property PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
