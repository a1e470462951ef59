# The SDK's HTTP senders over https against the kit's analytics collector, and the collector as the tool serves it.
soliva_test_suite(services/analytics/sdk/kit LABEL net TIMEOUT 120 LINK PkgConfig::CPP_HTTPLIB OpenSSL::SSL
  Threads::Threads soliva_kit)
# The collector section of tools/fake-services, from its sources.
target_sources(test_services_analytics_sdk_kit PRIVATE ${PROJECT_SOURCE_DIR}/tools/fake-services/FakeServices.cpp)
target_include_directories(test_services_analytics_sdk_kit PRIVATE ${PROJECT_SOURCE_DIR}/tools/fake-services)
