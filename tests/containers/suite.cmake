soliva_test_suite(containers LABEL unit)
