soliva_test_suite(product LABEL unit)
target_compile_definitions(test_product PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
