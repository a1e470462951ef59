# Debian ships cpp-httplib as a compiled library; its pkg-config flags keep our view of its classes in step.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
soliva_test_suite(platform/net LABEL net TIMEOUT 120 LINK PkgConfig::CPP_HTTPLIB OpenSSL::SSL Threads::Threads soliva_kit)
