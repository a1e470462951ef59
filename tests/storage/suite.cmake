soliva_test_suite(storage LABEL unit TIMEOUT 120)
