soliva_test_suite(puzzle/mediation LABEL unit)
