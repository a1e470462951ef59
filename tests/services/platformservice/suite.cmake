soliva_test_suite(services/platformservice LABEL unit)
