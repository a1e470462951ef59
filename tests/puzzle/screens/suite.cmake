soliva_test_suite(puzzle/screens LABEL unit)
