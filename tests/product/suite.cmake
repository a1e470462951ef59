soliva_test_suite(product LABEL unit)
