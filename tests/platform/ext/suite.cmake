soliva_test_suite(platform/ext LABEL unit LINK soliva_kit)
