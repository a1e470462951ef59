soliva_test_suite(core/touch LABEL unit)
