soliva_test_suite(core/assets LABEL unit)
