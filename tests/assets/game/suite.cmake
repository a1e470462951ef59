soliva_test_suite(assets/game LABEL unit)
target_compile_definitions(test_assets_game PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
