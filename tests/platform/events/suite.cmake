soliva_test_suite(platform/events LABEL unit)
