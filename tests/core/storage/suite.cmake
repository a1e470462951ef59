soliva_test_suite(core/storage LABEL unit TIMEOUT 120)
