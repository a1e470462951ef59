# Cross-promotion with every fake of tools/fake-services: a healthy run shows the served widget from MORE GAMES, a
# run with every fake stalled or answering garbage shows it from the cache, and a healthy run afterwards (three
# soliva runs of at most 2400 frames, about 90 s).
soliva_test_suite(e2e/crosspromo LABEL e2e TIMEOUT 480 LINK soliva_kit)
target_sources(test_e2e_crosspromo PRIVATE ${PROJECT_SOURCE_DIR}/tools/fake-services/FakeServices.cpp)
target_include_directories(test_e2e_crosspromo PRIVATE ${PROJECT_SOURCE_DIR}/tools)
target_compile_definitions(test_e2e_crosspromo PRIVATE SOLIVA_BINARY="$<TARGET_FILE:soliva>"
                                                       SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(test_e2e_crosspromo soliva soliva_assets)
