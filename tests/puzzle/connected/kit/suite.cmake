# The login chain over https against the kit's social stand-in, graph and platform fakes, a fault at each step.
soliva_test_suite(puzzle/connected/kit LABEL net TIMEOUT 120 LINK PkgConfig::CPP_HTTPLIB OpenSSL::SSL
  Threads::Threads soliva_kit)
target_sources(test_puzzle_connected_kit PRIVATE ${PROJECT_SOURCE_DIR}/tools/fake-services/FakeServices.cpp)
target_include_directories(test_puzzle_connected_kit PRIVATE ${PROJECT_SOURCE_DIR}/tools/fake-services)
