# The tutorial overlay's levels in headless runs of the real soliva binary: the second and third tutorial levels
# over the drag recorder's --overlay scripts (about 24 s and 39 s of game time), which the recorder must still write.
soliva_test_suite(e2e/tutorial/overlay LABEL e2e TIMEOUT 180)
target_compile_definitions(test_e2e_tutorial_overlay PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>"
                           SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                           SOLIVA_DRAG_RECORDER="$<TARGET_FILE:soliva_drag_recorder>")
add_dependencies(test_e2e_tutorial_overlay soliva soliva_assets soliva_drag_recorder)
