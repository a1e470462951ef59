# The whole game end to end over the scripted social network: a new player from the intro to the stage leaderboard
# (about 150 s of game time), the plain desktop's failed login (about 30 s) and the daily leaderboard (about 20 s).
# Pictures come from a loopback https server.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
soliva_test_suite(e2e/leaderboards LABEL e2e TIMEOUT 420 LINK PkgConfig::CPP_HTTPLIB OpenSSL::SSL Threads::Threads)
target_compile_definitions(test_e2e_leaderboards PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>"
                                                        SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(test_e2e_leaderboards soliva soliva_assets)
