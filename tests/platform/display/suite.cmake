soliva_test_suite(platform/display LABEL unit)
