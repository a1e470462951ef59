soliva_test_suite(panels LABEL unit)
