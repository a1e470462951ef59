soliva_test_suite(assets/locale LABEL unit LINK pugixml::pugixml)
target_compile_definitions(test_assets_locale PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
