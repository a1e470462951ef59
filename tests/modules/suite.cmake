soliva_test_suite(modules LABEL unit)
