# The rate popup over game over, through the game's flow director and screens with the build's art: a slide over
# the stars, the fourth chosen, YES, the store page opened and the used question stored.
soliva_test_suite(e2e/rate LABEL e2e TIMEOUT 120 LINK pugixml::pugixml)
add_dependencies(test_e2e_rate soliva_assets)
target_compile_definitions(test_e2e_rate PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                         SOLIVA_ASSET_ROOT="${SOLIVA_ASSET_ROOT}")
