# Ad mediation over https: the stand-in extension against the kit's ad fake and its faults (about 10 s).
soliva_test_suite(services/ads/kit LABEL net TIMEOUT 120 LINK PkgConfig::CPP_HTTPLIB OpenSSL::SSL Threads::Threads
  soliva_kit)
