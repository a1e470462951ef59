# The social network's end to end: two short headless runs, with the social stand-in and the platform service at
# the kit's fakes, and with the refused "local" stand-in (a few seconds).
soliva_test_suite(e2e/social LABEL e2e TIMEOUT 120 LINK soliva_kit)
target_compile_definitions(test_e2e_social PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>"
                                                   SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(test_e2e_social soliva soliva_assets)
