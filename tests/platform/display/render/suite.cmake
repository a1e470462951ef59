soliva_test_suite(platform/display/render LABEL render TIMEOUT 120)
target_compile_definitions(test_platform_display_render PRIVATE SOLIVA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/platform/display/render/golden"
                                               SOLIVA_GOLDEN_OUT="${CMAKE_CURRENT_BINARY_DIR}/render-actual"
                                               SKELETON_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/platform/skeleton/data")
