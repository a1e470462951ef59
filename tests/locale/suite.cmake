soliva_test_suite(locale LABEL unit LINK pugixml::pugixml)
target_compile_definitions(test_locale PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
