soliva_test_suite(skeleton LABEL unit)
target_compile_definitions(test_skeleton PRIVATE SKELETON_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/skeleton/data")
