soliva_test_suite(app LABEL unit)
