soliva_test_suite(platform/ext LABEL unit LINK soliva_kit)
target_compile_definitions(test_platform_ext PRIVATE SOLIVA_TEST_OUTPUT="${CMAKE_CURRENT_BINARY_DIR}/standin-shots")
