soliva_test_suite(util LABEL unit LINK quadmath)
