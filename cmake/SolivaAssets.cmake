# The asset root is the build folder itself: the authored data files are copied here and every generated
# file is written here at the path the game reads (tests/assets/game/generated_assets.txt lists them).
set(SOLIVA_ASSET_ROOT ${PROJECT_BINARY_DIR})
set(asset_src ${PROJECT_SOURCE_DIR}/assets/src)
set(asset_outputs)

# The first word of every line of a recipe that is not blank or a comment: the names it makes.
function(soliva_recipe_names recipe out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${recipe})
  file(STRINGS ${recipe} lines REGEX "^[ \t]*[^# \t]")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "[^ \t]+" name "${line}")
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# Authored files, copied when they change.
file(GLOB_RECURSE authored_assets CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
  ${PROJECT_SOURCE_DIR}/assets/config/*.xml
  ${PROJECT_SOURCE_DIR}/assets/data/*
  ${PROJECT_SOURCE_DIR}/assetsPlatformSpecific/*)
foreach(file IN LISTS authored_assets)
  add_custom_command(OUTPUT ${SOLIVA_ASSET_ROOT}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/${file} ${SOLIVA_ASSET_ROOT}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/${file}
    COMMENT "" VERBATIM)
  list(APPEND asset_outputs ${SOLIVA_ASSET_ROOT}/${file})
endforeach()

# The game atlas with the glyphs of the eight bitmap fonts and the pictures of the animation libraries (each library's
# texture.json then names the game atlas: a screen of UI art and skeletal pieces draws from one texture).
set(animation_libraries dbFrames dbPopups)
set(library_pictures)
set(library_folders)
foreach(library IN LISTS animation_libraries)
  file(GLOB pictures CONFIGURE_DEPENDS ${asset_src}/armatures/${library}/*.svg)
  list(APPEND library_pictures ${pictures} ${asset_src}/armatures/${library}/images.txt)
  list(APPEND library_folders "${library}=${asset_src}/armatures/${library}")
endforeach()
string(REPLACE ";" "," library_folders "${library_folders}")
file(GLOB art_sources CONFIGURE_DEPENDS ${asset_src}/art/*.svg)
file(GLOB locale_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/data/locale/*/localization.xml)
soliva_recipe_names(${asset_src}/fonts/fonts.txt font_names)
set(font_outputs)
foreach(font IN LISTS font_names)
  list(APPEND font_outputs ${SOLIVA_ASSET_ROOT}/assets/config/fonts/${font}.xml)
endforeach()
set(atlas_dir ${SOLIVA_ASSET_ROOT}/assets/textures/1x)
add_custom_command(
  OUTPUT ${atlas_dir}/game-atlas.atf ${atlas_dir}/game-atlas.xml ${font_outputs}
         ${PROJECT_BINARY_DIR}/asset-previews/game-atlas.png
  COMMAND soliva-atlas --regions ${asset_src}/art/game-atlas.txt --art ${asset_src}/art
          --fonts ${asset_src}/fonts/fonts.txt --locales ${PROJECT_SOURCE_DIR}/assets/data/locale
          --atf ${atlas_dir}/game-atlas.atf --xml ${atlas_dir}/game-atlas.xml
          --font-out ${SOLIVA_ASSET_ROOT}/assets/config/fonts
          --preview ${PROJECT_BINARY_DIR}/asset-previews/game-atlas.png --libraries "${library_folders}"
  DEPENDS soliva-atlas ${asset_src}/art/game-atlas.txt ${asset_src}/fonts/fonts.txt ${art_sources} ${locale_files}
          ${library_pictures}
  COMMENT "Drawing the game atlas and baking the bitmap fonts" VERBATIM)
list(APPEND asset_outputs ${atlas_dir}/game-atlas.atf ${atlas_dir}/game-atlas.xml ${font_outputs})

# The loading screen's pictures, for the application to embed (outside the asset root's folders).
soliva_recipe_names(${asset_src}/art/loading-screen.txt loading_names)
set(loading_outputs)
foreach(name IN LISTS loading_names)
  list(APPEND loading_outputs ${PROJECT_BINARY_DIR}/embedded/${name}.png)
endforeach()
add_custom_command(OUTPUT ${loading_outputs}
  COMMAND soliva-pictures --recipe ${asset_src}/art/loading-screen.txt --art ${asset_src}/art
          --out ${PROJECT_BINARY_DIR}/embedded
  DEPENDS soliva-pictures ${asset_src}/art/loading-screen.txt ${art_sources}
  COMMENT "Drawing the loading screen's pictures" VERBATIM)
list(APPEND asset_outputs ${loading_outputs})

# The stand-ins' overlay pictures, embedded beside them.
soliva_recipe_names(${asset_src}/art/standin-overlays.txt standin_names)
set(standin_outputs)
foreach(name IN LISTS standin_names)
  list(APPEND standin_outputs ${PROJECT_BINARY_DIR}/embedded/${name}.png)
endforeach()
add_custom_command(OUTPUT ${standin_outputs}
  COMMAND soliva-pictures --recipe ${asset_src}/art/standin-overlays.txt --art ${asset_src}/art
          --out ${PROJECT_BINARY_DIR}/embedded
  DEPENDS soliva-pictures ${asset_src}/art/standin-overlays.txt ${art_sources}
  COMMENT "Drawing the stand-ins' overlay pictures" VERBATIM)
list(APPEND asset_outputs ${standin_outputs})

# The sample cross-promotion widget, for the fake cross-promotion host (tools/fake-services and the kit); not
# packaged with the game.
set(xpromo_src ${asset_src}/art/crosspromo-sample)
set(xpromo_dir ${PROJECT_BINARY_DIR}/fake-services/crosspromo)
soliva_recipe_names(${xpromo_src}/pictures.txt xpromo_names)
file(GLOB xpromo_sources CONFIGURE_DEPENDS ${xpromo_src}/*.svg)
set(xpromo_outputs)
foreach(name IN LISTS xpromo_names)
  list(APPEND xpromo_outputs ${xpromo_dir}/${name}.png)
endforeach()
add_custom_command(OUTPUT ${xpromo_outputs}
  COMMAND soliva-pictures --recipe ${xpromo_src}/pictures.txt --art ${xpromo_src} --out ${xpromo_dir}
  DEPENDS soliva-pictures ${xpromo_src}/pictures.txt ${xpromo_sources}
  COMMENT "Drawing the sample cross-promotion widget" VERBATIM)
add_custom_command(OUTPUT ${xpromo_dir}/popupWithMenu_guiConfig.xml
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${xpromo_src}/popupWithMenu_guiConfig.xml ${xpromo_dir}/popupWithMenu_guiConfig.xml
  DEPENDS ${xpromo_src}/popupWithMenu_guiConfig.xml
  COMMENT "" VERBATIM)
list(APPEND asset_outputs ${xpromo_outputs} ${xpromo_dir}/popupWithMenu_guiConfig.xml)

# ... embedded in the executable as byte arrays: the loading screen shows before any file is read.
set(embed_inputs)
foreach(name IN LISTS loading_names standin_names)
  list(APPEND embed_inputs "${name}_png=${PROJECT_BINARY_DIR}/embedded/${name}.png")
endforeach()
string(REPLACE ";" "|" embed_inputs "${embed_inputs}")
set(embedded_source ${PROJECT_BINARY_DIR}/generated/EmbeddedPictures.cpp)
add_custom_command(OUTPUT ${embedded_source}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${embedded_source} -DHEADER=product/EmbeddedPictures.hpp -DNAMESPACE=product::embedded
          "-DINPUTS=${embed_inputs}" -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
  DEPENDS ${loading_outputs} ${standin_outputs} ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
  COMMENT "Embedding the loading screen's pictures" VERBATIM)
add_library(soliva_embedded STATIC ${embedded_source})
target_include_directories(soliva_embedded PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(soliva_embedded PRIVATE soliva_warnings)
target_link_libraries(soliva_product PRIVATE soliva_embedded)

# Skeletal-animation libraries: assets/src/armatures/<library>/ holds images.txt, the SVG templates it names
# and one armature source (*.json) per armature, and may hold armatures.txt with the armature templates
# (*.armature) it fills. Their pictures are in the game atlas; texture.json gives their regions there.
function(soliva_animation_library library)
  set(source_dir ${asset_src}/armatures/${library})
  set(out_dir ${SOLIVA_ASSET_ROOT}/assets/animations/${library})
  file(GLOB sources CONFIGURE_DEPENDS ${source_dir}/*.svg ${source_dir}/*.armature ${source_dir}/armatures.txt)
  file(GLOB armatures CONFIGURE_DEPENDS ${source_dir}/*.json)
  list(SORT armatures)
  string(REPLACE ";" "," armature_list "${armatures}")
  add_custom_command(
    OUTPUT ${out_dir}/texture.json ${out_dir}/skeleton.json
    COMMAND soliva-armature --name ${library} --images ${source_dir}/images.txt --art ${source_dir}
            --armatures "${armature_list}" --out ${out_dir} --atlas-xml ${atlas_dir}/game-atlas.xml
    DEPENDS soliva-armature ${source_dir}/images.txt ${sources} ${armatures} ${atlas_dir}/game-atlas.xml
    COMMENT "Building the ${library} animation library" VERBATIM)
  set(asset_outputs ${asset_outputs} ${out_dir}/texture.json ${out_dir}/skeleton.json PARENT_SCOPE)
endfunction()
foreach(library IN LISTS animation_libraries)
  soliva_animation_library(${library})
endforeach()

# Sounds: every path of the sound list from a recipe named after its file (assets/src/sounds/<name>.sound, or
# <name>.music for a loop), rendered to WAV by the synthesizer and encoded to MP3 by lame.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/config/sounds.xml)
file(STRINGS ${PROJECT_SOURCE_DIR}/assets/config/sounds.xml sound_lines REGEX "path=\"[^\"]+\"")
foreach(line IN LISTS sound_lines)
  string(REGEX MATCH "path=\"([^\"]+)\"" _ "${line}")
  set(sound_path ${CMAKE_MATCH_1})
  get_filename_component(sound_name ${sound_path} NAME_WE)
  if(EXISTS ${asset_src}/sounds/${sound_name}.music)
    set(recipe ${asset_src}/sounds/${sound_name}.music)
    set(lame_options -m j -b 160)
  else()
    set(recipe ${asset_src}/sounds/${sound_name}.sound)
    set(lame_options -m m -b 96)
  endif()
  set(wav ${PROJECT_BINARY_DIR}/sound-wav/${sound_name}.wav)
  add_custom_command(OUTPUT ${wav}
    COMMAND soliva-synth --recipe ${recipe} --wav ${wav}
    DEPENDS soliva-synth ${recipe}
    COMMENT "Synthesizing ${sound_name}" VERBATIM)
  get_filename_component(mp3_dir ${SOLIVA_ASSET_ROOT}/${sound_path} DIRECTORY)
  add_custom_command(OUTPUT ${SOLIVA_ASSET_ROOT}/${sound_path}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${mp3_dir}
    COMMAND ${LAME_EXECUTABLE} --quiet ${lame_options} ${wav} ${SOLIVA_ASSET_ROOT}/${sound_path}
    DEPENDS ${wav}
    COMMENT "Encoding ${sound_name}.mp3" VERBATIM)
  list(APPEND asset_outputs ${SOLIVA_ASSET_ROOT}/${sound_path})
endforeach()

add_custom_target(soliva_assets ALL DEPENDS ${asset_outputs})
