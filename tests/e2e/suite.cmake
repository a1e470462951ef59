soliva_test_suite(e2e LABEL e2e TIMEOUT 120)
target_compile_definitions(test_e2e PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>" SOLIVA_ASSET_ROOT="${SOLIVA_ASSET_ROOT}"
                                             SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(test_e2e soliva soliva_assets)
