soliva_test_suite(localization LABEL unit)
target_compile_definitions(test_localization PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
