soliva_test_suite(platform/containers LABEL unit)
