# The platform client over https against the kit's platform fake, and the fake itself as a peer.
soliva_test_suite(services/platformservice/kit LABEL net TIMEOUT 120 LINK PkgConfig::CPP_HTTPLIB OpenSSL::SSL
  Threads::Threads soliva_kit)
# The platform section of tools/fake-services, from its sources.
target_sources(test_services_platformservice_kit PRIVATE ${PROJECT_SOURCE_DIR}/tools/fake-services/FakeServices.cpp)
target_include_directories(test_services_platformservice_kit PRIVATE ${PROJECT_SOURCE_DIR}/tools/fake-services)
