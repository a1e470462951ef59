soliva_test_suite(store LABEL unit TIMEOUT 300)
