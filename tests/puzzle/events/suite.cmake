soliva_test_suite(puzzle/events LABEL unit)
