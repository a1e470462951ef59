soliva_test_suite(services/social LABEL unit)
