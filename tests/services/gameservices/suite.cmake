soliva_test_suite(services/gameservices LABEL unit)
