soliva_test_suite(platform/files LABEL unit)
