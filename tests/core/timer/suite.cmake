soliva_test_suite(core/timer LABEL unit)
