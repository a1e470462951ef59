soliva_test_suite(services/splittest LABEL unit)
