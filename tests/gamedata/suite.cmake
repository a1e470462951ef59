soliva_test_suite(gamedata LABEL unit)
target_compile_definitions(test_gamedata PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
