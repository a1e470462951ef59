soliva_test_suite(native LABEL unit)
