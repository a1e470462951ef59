soliva_test_suite(gamepanel LABEL unit)
target_compile_definitions(test_gamepanel PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
