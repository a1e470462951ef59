soliva_test_suite(platform/tween LABEL unit)
