soliva_test_suite(core/localization LABEL unit)
target_compile_definitions(test_core_localization PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
