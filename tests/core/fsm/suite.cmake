soliva_test_suite(core/fsm LABEL unit)
