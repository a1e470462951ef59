soliva_test_suite(render LABEL render TIMEOUT 120)
target_compile_definitions(test_render PRIVATE SOLIVA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/render/golden"
                                               SOLIVA_GOLDEN_OUT="${CMAKE_CURRENT_BINARY_DIR}/render-actual"
                                               SKELETON_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/skeleton/data")
