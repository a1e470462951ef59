soliva_test_suite(services/crosspromo/panel LABEL unit)
