soliva_test_suite(core/common LABEL unit)
