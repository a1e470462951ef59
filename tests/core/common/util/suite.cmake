soliva_test_suite(core/common/util LABEL unit LINK quadmath)
