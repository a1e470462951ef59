soliva_test_suite(files LABEL unit)
