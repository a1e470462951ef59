# One run of the pause popup through the real binary: the sound switch, the credits and a reset that replays.
soliva_test_suite(e2e/pause LABEL e2e TIMEOUT 120)
target_compile_definitions(test_e2e_pause PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>" SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(test_e2e_pause soliva soliva_assets)
