soliva_test_suite(game LABEL unit)
