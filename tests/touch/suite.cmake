soliva_test_suite(touch LABEL unit)
