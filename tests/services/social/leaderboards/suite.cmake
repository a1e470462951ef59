soliva_test_suite(services/social/leaderboards LABEL unit)
