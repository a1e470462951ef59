soliva_test_suite(services/analytics/senders LABEL unit)
