soliva_test_suite(platform/time LABEL unit)
