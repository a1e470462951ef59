soliva_test_suite(core/panels LABEL unit)
