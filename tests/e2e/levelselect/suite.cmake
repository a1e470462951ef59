# The level-select runs go through the menus of the real binary: each about half a minute of game time.
soliva_test_suite(e2e/levelselect LABEL e2e TIMEOUT 240)
target_compile_definitions(test_e2e_levelselect PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>"
                                                       SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(test_e2e_levelselect soliva soliva_assets)
