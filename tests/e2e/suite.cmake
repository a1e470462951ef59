soliva_test_suite(e2e LABEL e2e TIMEOUT 120)
target_compile_definitions(test_e2e PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>")
add_dependencies(test_e2e soliva)
