soliva_test_suite(display LABEL unit)
