# Warnings and sanitizers for our own targets.
add_library(soliva_warnings INTERFACE)
target_compile_options(soliva_warnings INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(soliva_warnings INTERFACE -Wshadow=local)
endif()
# GCC 12 reports false overflows inside libstdc++ when optimising (vector::insert, string concatenation).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(soliva_warnings INTERFACE -Wno-stringop-overflow -Wno-restrict)
endif()
# Same floating-point bits on every platform: no fused multiply-add contraction.
add_compile_options(-ffp-contract=off)

if(SOLIVA_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SOLIVA_BUILD_FUZZ needs clang (the fuzz preset sets CMAKE_CXX_COMPILER=clang++)")
  endif()
  if(SOLIVA_SANITIZE)
    message(FATAL_ERROR "SOLIVA_BUILD_FUZZ brings its own sanitizers; leave SOLIVA_SANITIZE off")
  endif()
  # Coverage for libFuzzer in everything we build; the fuzz targets link the fuzzer's main (tests/fuzz).
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(SOLIVA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
