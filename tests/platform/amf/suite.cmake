soliva_test_suite(platform/amf LABEL unit)
