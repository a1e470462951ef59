# The login chain end to end: the real binary against the social stand-in, the fake graph and the fake platform on a
# loopback kit server: the social button, the stage leaderboard and a level end with the platform answering, and
# the social button with it stalled (about 22 s).
soliva_test_suite(e2e/friends LABEL e2e TIMEOUT 180 LINK soliva_kit)
target_compile_definitions(test_e2e_friends PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>"
                                                   SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(test_e2e_friends soliva soliva_assets)
