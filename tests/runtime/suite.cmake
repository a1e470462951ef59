soliva_test_suite(runtime LABEL unit)
