soliva_test_suite(platform/store LABEL unit TIMEOUT 300)
