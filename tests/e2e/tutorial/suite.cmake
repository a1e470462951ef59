# The tutorial's runs: the stage lessons over the first stage's recorded drags (about 50 s of game time) and the
# first tutorial level over the drag recorder's script (about 60 s), which the recorder must still write.
soliva_test_suite(e2e/tutorial LABEL e2e TIMEOUT 300)
target_compile_definitions(test_e2e_tutorial PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>" SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                     SOLIVA_DRAG_RECORDER="$<TARGET_FILE:soliva_drag_recorder>")
add_dependencies(test_e2e_tutorial soliva soliva_assets soliva_drag_recorder)
