# GMP is the reference the cross-check compares against; only this suite links it.
find_library(GMP_LIBRARY gmp REQUIRED)
soliva_test_suite(core/common/bigint LABEL unit TIMEOUT 120 LINK ${GMP_LIBRARY})
