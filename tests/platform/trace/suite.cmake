soliva_test_suite(platform/trace LABEL unit)
