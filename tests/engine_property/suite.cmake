soliva_test_suite(engine_property LABEL unit TIMEOUT 300)
target_compile_definitions(test_engine_property PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
