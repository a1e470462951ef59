soliva_test_suite(puzzle/tutorial/messaging LABEL unit LINK pugixml::pugixml)
add_dependencies(test_puzzle_tutorial_messaging soliva_assets)
target_compile_definitions(test_puzzle_tutorial_messaging PRIVATE
                           SOLIVA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/puzzle/tutorial/messaging/golden"
                           SOLIVA_GOLDEN_OUT="${CMAKE_CURRENT_BINARY_DIR}/messaging-actual"
                           SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                           SOLIVA_ASSET_ROOT="${SOLIVA_ASSET_ROOT}")
