soliva_test_suite(ui LABEL unit)
