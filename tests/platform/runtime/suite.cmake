soliva_test_suite(platform/runtime LABEL unit)
