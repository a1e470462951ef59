soliva_test_suite(product LABEL unit)
target_compile_definitions(test_product PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# The start-up flags' refusals are checked on the built binary.
target_compile_definitions(test_product PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>")
add_dependencies(test_product soliva soliva_assets)
