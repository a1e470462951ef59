soliva_test_suite(storagekv LABEL unit TIMEOUT 120)
