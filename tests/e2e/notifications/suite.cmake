# The notifications end to end: a stage start with the push fake of the loopback kit up, then down (about 10 s).
soliva_test_suite(e2e/notifications LABEL e2e TIMEOUT 120 LINK soliva_kit)
target_compile_definitions(test_e2e_notifications PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>"
                                                          SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(test_e2e_notifications soliva soliva_assets)
