# The mobile web analytics' outbox and stand-in over https against the kit's collector fake.
soliva_test_suite(platform/ext/analytics LABEL net TIMEOUT 120 LINK soliva_kit)
