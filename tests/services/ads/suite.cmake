soliva_test_suite(services/ads LABEL unit)
