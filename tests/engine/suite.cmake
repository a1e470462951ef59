soliva_test_suite(engine LABEL unit)
target_compile_definitions(test_engine PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
