soliva_test_suite(services/social/requests LABEL unit)
