# The synchroniser over https against a kit server and its faults (about 15 s).
soliva_test_suite(services/crosspromo/sync/kit LABEL net TIMEOUT 120 LINK PkgConfig::CPP_HTTPLIB OpenSSL::SSL
  Threads::Threads soliva_kit)
