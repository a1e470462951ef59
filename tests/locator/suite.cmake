soliva_test_suite(locator LABEL unit)
