soliva_test_suite(core/ui/render LABEL render TIMEOUT 120)
add_dependencies(test_core_ui_render soliva_assets)
target_compile_definitions(test_core_ui_render PRIVATE SOLIVA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/core/ui/render/golden"
                                                 SOLIVA_GOLDEN_OUT="${CMAKE_CURRENT_BINARY_DIR}/uirender-actual"
                                                 SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                 SOLIVA_ASSET_ROOT="${SOLIVA_ASSET_ROOT}")
