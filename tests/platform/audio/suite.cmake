soliva_test_suite(platform/audio LABEL unit)

# MP3 fixtures: tones written by a small program and encoded by lame at build time.
find_program(LAME_EXECUTABLE lame REQUIRED)
add_executable(audio_write_tone ${CMAKE_CURRENT_SOURCE_DIR}/platform/audio/fixtures/write_tone.c)
target_compile_options(audio_write_tone PRIVATE -Wall -Wextra)
target_link_libraries(audio_write_tone PRIVATE m)

set(audio_fixture_dir ${CMAKE_CURRENT_BINARY_DIR}/audio-fixtures)
set(audio_fixtures)
# audio_mp3_fixture(<name> <seconds> <rate Hz> <the same in kHz> <channels> <tone Hz> <amplitude> <kbps>
#                   [<end Hz> of a glide])
function(audio_mp3_fixture name seconds rate khz channels hertz amplitude kbps)
  set(raw ${audio_fixture_dir}/${name}.raw)
  set(mp3 ${audio_fixture_dir}/${name}.mp3)
  if(channels EQUAL 1)
    set(mode m)
  else()
    set(mode j)
  endif()
  add_custom_command(OUTPUT ${mp3}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${audio_fixture_dir}
    COMMAND audio_write_tone ${raw} ${seconds} ${rate} ${channels} ${hertz} ${amplitude} ${ARGN}
    COMMAND ${LAME_EXECUTABLE} --quiet -r -s ${khz} --bitwidth 16 --signed --little-endian -m ${mode}
            -b ${kbps} ${raw} ${mp3}
    COMMAND ${CMAKE_COMMAND} -E remove ${raw}
    DEPENDS audio_write_tone
    COMMENT "Encoding MP3 fixture ${name}"
    VERBATIM)
  set(audio_fixtures ${audio_fixtures} ${mp3} PARENT_SCOPE)
endfunction()
audio_mp3_fixture(tone_1s_stereo_44k 1 44100 44.1 2 440 0.5 128)
audio_mp3_fixture(tone_1s_mono_22k 1 22050 22.05 1 330 0.5 64)
audio_mp3_fixture(tone_60s_mono_44k 60 44100 44.1 1 220 0.5 64)
audio_mp3_fixture(tone_5s_stereo_44k 5 44100 44.1 2 440 0.5 128)
# Long enough to stream, short enough to decode whole for comparison; stereo 44.1 kHz as the shipped music.
audio_mp3_fixture(glide_8s_stereo_44k 8 44100 44.1 2 200 0.5 128 1800)
add_custom_target(audio_fixtures DEPENDS ${audio_fixtures})

if(TARGET test_platform_audio)
  add_dependencies(test_platform_audio audio_fixtures)
  target_compile_definitions(test_platform_audio PRIVATE SOLIVA_AUDIO_FIXTURES="${audio_fixture_dir}")
endif()
