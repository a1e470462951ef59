soliva_test_suite(timer LABEL unit)
