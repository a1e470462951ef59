soliva_test_suite(services/crosspromo LABEL unit)
