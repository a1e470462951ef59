soliva_test_suite(services/analytics LABEL unit)
