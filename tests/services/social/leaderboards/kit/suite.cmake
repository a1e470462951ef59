# The friends leaderboards over the common service against the kit's platform fake.
soliva_test_suite(services/social/leaderboards/kit LABEL net TIMEOUT 120 LINK PkgConfig::CPP_HTTPLIB OpenSSL::SSL
  Threads::Threads soliva_kit)
