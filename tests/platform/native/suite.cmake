soliva_test_suite(platform/native LABEL unit)
