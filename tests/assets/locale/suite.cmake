soliva_test_suite(assets/locale LABEL unit LINK pugixml::pugixml)
add_dependencies(test_assets_locale soliva_assets)
target_compile_definitions(test_assets_locale PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                      SOLIVA_ASSET_ROOT="${SOLIVA_ASSET_ROOT}")
