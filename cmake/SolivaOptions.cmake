# Warnings and sanitizers for our own targets.
add_library(soliva_warnings INTERFACE)
target_compile_options(soliva_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
# GCC 12 reports false overflows inside libstdc++ when optimising (vector::insert, string concatenation).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(soliva_warnings INTERFACE -Wno-stringop-overflow -Wno-restrict)
endif()
# Same floating-point bits on every platform: no fused multiply-add contraction.
add_compile_options(-ffp-contract=off)

if(SOLIVA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
