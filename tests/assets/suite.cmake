soliva_test_suite(assets LABEL unit LINK PkgConfig::MPG123)
add_dependencies(test_assets soliva_assets)
target_compile_definitions(test_assets PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               SOLIVA_ASSET_ROOT="${SOLIVA_ASSET_ROOT}"
                                               SOLIVA_PREVIEW_DIR="${PROJECT_BINARY_DIR}/asset-previews")
