soliva_test_suite(services/analytics/converters LABEL unit)
