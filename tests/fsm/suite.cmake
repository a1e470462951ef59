soliva_test_suite(fsm LABEL unit)
