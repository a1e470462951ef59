soliva_test_suite(puzzle/screens/messages LABEL unit LINK pugixml::pugixml)
add_dependencies(test_puzzle_screens_messages soliva_assets)
target_compile_definitions(test_puzzle_screens_messages PRIVATE
                           SOLIVA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/puzzle/screens/messages/golden"
                           SOLIVA_GOLDEN_OUT="${CMAKE_CURRENT_BINARY_DIR}/messages-actual"
                           SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                           SOLIVA_ASSET_ROOT="${SOLIVA_ASSET_ROOT}")
