soliva_test_suite(services/platformservice/bridge LABEL unit)
