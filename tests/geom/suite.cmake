soliva_test_suite(geom LABEL unit)
