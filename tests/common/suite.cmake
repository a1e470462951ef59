soliva_test_suite(common LABEL unit)
