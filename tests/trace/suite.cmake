soliva_test_suite(trace LABEL unit)
