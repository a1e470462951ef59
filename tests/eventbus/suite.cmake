soliva_test_suite(eventbus LABEL unit)
