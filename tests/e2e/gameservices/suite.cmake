# The game-services end to end: a first stage played to game over, signed in to the kit's game-services fake,
# whose first score report is refused (about 30 s).
soliva_test_suite(e2e/gameservices LABEL e2e TIMEOUT 180 LINK soliva_kit)
target_compile_definitions(test_e2e_gameservices PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>"
                                                         SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(test_e2e_gameservices soliva soliva_assets)
