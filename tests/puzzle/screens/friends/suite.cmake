soliva_test_suite(puzzle/screens/friends LABEL unit LINK pugixml::pugixml)
add_dependencies(test_puzzle_screens_friends soliva_assets)
target_compile_definitions(test_puzzle_screens_friends PRIVATE
                           SOLIVA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/puzzle/screens/friends/golden"
                           SOLIVA_GOLDEN_OUT="${CMAKE_CURRENT_BINARY_DIR}/friends-actual"
                           SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                           SOLIVA_ASSET_ROOT="${SOLIVA_ASSET_ROOT}")
