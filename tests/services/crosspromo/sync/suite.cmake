soliva_test_suite(services/crosspromo/sync LABEL unit)
