soliva_test_suite(core/crypto LABEL unit)
