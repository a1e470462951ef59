soliva_test_suite(core/modules LABEL unit)
