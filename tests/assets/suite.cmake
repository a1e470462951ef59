soliva_test_suite(assets LABEL unit)
