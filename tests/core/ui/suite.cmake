soliva_test_suite(core/ui LABEL unit)
