soliva_test_suite(core/animation LABEL unit)
target_compile_definitions(test_core_animation PRIVATE ANIMATION_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/core/animation/data"
                                                  SOLIVA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/core/animation/golden"
                                                  SOLIVA_GOLDEN_OUT="${CMAKE_CURRENT_BINARY_DIR}/animation-actual")
