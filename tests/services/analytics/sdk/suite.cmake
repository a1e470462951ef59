soliva_test_suite(services/analytics/sdk LABEL unit)
