soliva_test_suite(platform/geom LABEL unit)
