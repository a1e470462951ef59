soliva_test_suite(e2e LABEL e2e TIMEOUT 120)
target_compile_definitions(test_e2e PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>" SOLIVA_ASSET_ROOT="${SOLIVA_ASSET_ROOT}"
                                             SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(test_e2e soliva soliva_assets)

# The drag recorder writes the touch lines of a level played on the game's board (tests/e2e/scripts/); it is built
# with the tests so that it keeps up with the board, and run by hand when the board's draws change.
add_executable(soliva_drag_recorder ${CMAKE_CURRENT_SOURCE_DIR}/e2e/tools/DragRecorder.cpp)
target_include_directories(soliva_drag_recorder PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(soliva_drag_recorder PRIVATE soliva_product GTest::gtest soliva_warnings)
