soliva_test_suite(puzzle/tutorial/messaging LABEL unit)
