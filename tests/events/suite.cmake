soliva_test_suite(events LABEL unit)
