soliva_test_suite(uirender LABEL render TIMEOUT 120)
add_dependencies(test_uirender soliva_assets)
target_compile_definitions(test_uirender PRIVATE SOLIVA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/uirender/golden"
                                                 SOLIVA_GOLDEN_OUT="${CMAKE_CURRENT_BINARY_DIR}/uirender-actual"
                                                 SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                 SOLIVA_ASSET_ROOT="${SOLIVA_ASSET_ROOT}")
