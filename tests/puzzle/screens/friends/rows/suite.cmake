# The picture boxes' loopback test serves pictures from a local https server.
if(NOT TARGET PkgConfig::CPP_HTTPLIB)
  pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
soliva_test_suite(puzzle/screens/friends/rows LABEL unit LINK PkgConfig::CPP_HTTPLIB OpenSSL::SSL Threads::Threads)
add_dependencies(test_puzzle_screens_friends_rows soliva_assets)
target_compile_definitions(test_puzzle_screens_friends_rows PRIVATE
                           SOLIVA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/puzzle/screens/friends/rows/golden"
                           SOLIVA_GOLDEN_OUT="${CMAKE_CURRENT_BINARY_DIR}/rows-actual"
                           SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                           SOLIVA_ASSET_ROOT="${SOLIVA_ASSET_ROOT}")
