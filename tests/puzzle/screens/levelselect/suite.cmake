soliva_test_suite(puzzle/screens/levelselect LABEL unit LINK pugixml::pugixml)
if(TARGET test_puzzle_screens_levelselect)
  add_dependencies(test_puzzle_screens_levelselect soliva_assets)
  target_compile_definitions(test_puzzle_screens_levelselect PRIVATE
    SOLIVA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/puzzle/screens/levelselect/golden"
    SOLIVA_GOLDEN_OUT="${CMAKE_CURRENT_BINARY_DIR}/levelselect-actual"
    SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SOLIVA_ASSET_ROOT="${SOLIVA_ASSET_ROOT}")
endif()
