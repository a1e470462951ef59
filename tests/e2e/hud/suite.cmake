# One headless run of the first stage with the HUD: its parts coming in, the score, the bubble, the warning and the
# slide at out of moves, read from the log and the screenshots.
soliva_test_suite(e2e/hud LABEL e2e TIMEOUT 300)
target_compile_definitions(test_e2e_hud PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>" SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(test_e2e_hud soliva soliva_assets)
