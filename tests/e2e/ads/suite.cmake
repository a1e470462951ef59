# Ads end to end: two stage-0 runs with the ad settings against the kit's ad fake (about 10 s).
soliva_test_suite(e2e/ads LABEL e2e TIMEOUT 120 LINK soliva_kit)
target_compile_definitions(test_e2e_ads PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>"
                                                SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(test_e2e_ads soliva soliva_assets)
