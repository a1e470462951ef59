soliva_test_suite(records LABEL unit)
