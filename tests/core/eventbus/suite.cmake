soliva_test_suite(core/eventbus LABEL unit)
