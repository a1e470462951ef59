soliva_test_suite(services/analytics/dispatch LABEL unit)
