soliva_test_suite(poolmanager LABEL unit)
