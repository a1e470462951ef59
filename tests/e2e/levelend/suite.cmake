# The level-end runs play the first stage to its last move and through the offer, game over and the rate popup.
soliva_test_suite(e2e/levelend LABEL e2e TIMEOUT 300)
target_compile_definitions(test_e2e_levelend PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>" SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(test_e2e_levelend soliva soliva_assets)
