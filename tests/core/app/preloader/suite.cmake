soliva_test_suite(core/app/preloader LABEL unit)
# The sound test helpers are shared; their MP3 fixtures are not used here.
target_compile_definitions(test_core_app_preloader PRIVATE SOLIVA_AUDIO_FIXTURES="${CMAKE_BINARY_DIR}/tests/audio-fixtures")
