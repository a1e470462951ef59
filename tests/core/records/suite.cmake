soliva_test_suite(core/records LABEL unit)
