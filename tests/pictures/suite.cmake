soliva_test_suite(pictures LABEL unit)
add_dependencies(test_pictures soliva_assets)
target_compile_definitions(test_pictures PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                 SOLIVA_ASSET_ROOT="${SOLIVA_ASSET_ROOT}"
                                                 SOLIVA_PICTURES_OUT="${CMAKE_CURRENT_BINARY_DIR}/pictures-out")
