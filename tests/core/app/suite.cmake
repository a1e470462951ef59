soliva_test_suite(core/app LABEL unit)
