soliva_test_suite(time LABEL unit)
