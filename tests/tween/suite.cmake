soliva_test_suite(tween LABEL unit)
