soliva_test_suite(puzzledata LABEL unit)
target_compile_definitions(test_puzzledata PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
