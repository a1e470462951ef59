# The mobile web analytics end to end: a stage-0 run whose hits reach the kit's mobile collector, and a run with
# the collector down whose hits arrive on the next run (two or three soliva runs, about 30 s).
soliva_test_suite(e2e/analytics LABEL e2e TIMEOUT 180 LINK soliva_kit)
target_compile_definitions(test_e2e_analytics PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>"
                                                      SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(test_e2e_analytics soliva soliva_assets)
