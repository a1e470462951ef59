soliva_test_suite(core/sounds LABEL unit)
# The MP3 tones of the audio suite, and the shipped sound list read from the sources.
add_dependencies(test_core_sounds audio_fixtures)
target_compile_definitions(test_core_sounds PRIVATE SOLIVA_AUDIO_FIXTURES="${CMAKE_CURRENT_BINARY_DIR}/audio-fixtures"
                                              SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
