# The social network over https: the social stand-in's login, the fake graph and the platform login with the token
# that login issued, against the kit's faults (about 15 s).
soliva_test_suite(services/social/kit LABEL net TIMEOUT 120 LINK PkgConfig::CPP_HTTPLIB OpenSSL::SSL
  Threads::Threads soliva_kit)
# The social section of tools/fake-services, from its sources.
target_sources(test_services_social_kit PRIVATE ${PROJECT_SOURCE_DIR}/tools/fake-services/FakeServices.cpp)
target_include_directories(test_services_social_kit PRIVATE ${PROJECT_SOURCE_DIR}/tools/fake-services)
