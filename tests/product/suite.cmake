soliva_test_suite(product LABEL unit)
target_compile_definitions(test_product PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# The start-up flags' refusals are checked on the built binary.
target_compile_definitions(test_product PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>")
add_dependencies(test_product soliva soliva_assets)
# The placeholder ad's render test.
target_compile_definitions(test_product PRIVATE SOLIVA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/product/golden"
                                               SOLIVA_GOLDEN_OUT="${CMAKE_CURRENT_BINARY_DIR}/product-actual")
