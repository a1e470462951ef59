soliva_test_suite(puzzle/connected LABEL unit)
