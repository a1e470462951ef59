soliva_test_suite(crypto LABEL unit)
