soliva_test_suite(core/poolmanager LABEL unit)
