soliva_test_suite(puzzle/locator LABEL unit)
