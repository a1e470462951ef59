soliva_test_suite(puzzle/engine/panel LABEL unit)
target_compile_definitions(test_puzzle_engine_panel PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
