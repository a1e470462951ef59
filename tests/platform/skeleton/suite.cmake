soliva_test_suite(platform/skeleton LABEL unit)
target_compile_definitions(test_platform_skeleton PRIVATE SKELETON_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/platform/skeleton/data")
