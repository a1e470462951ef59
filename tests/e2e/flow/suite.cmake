# The flow runs play the game through its screens; the longest plays a whole level (about a minute of game time).
soliva_test_suite(e2e/flow LABEL e2e TIMEOUT 300)
target_compile_definitions(test_e2e_flow PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>" SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(test_e2e_flow soliva soliva_assets)
