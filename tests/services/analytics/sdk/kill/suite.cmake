# The event store under SIGKILL: a child process that writes and commits events, killed and restarted by the test.
add_executable(soliva_store_kill_child ${CMAKE_CURRENT_LIST_DIR}/child/StoreKillChild.cpp)
target_link_libraries(soliva_store_kill_child PRIVATE soliva_services soliva_warnings)
# Delivery under SIGKILL: a child that drains its store to the test's collector over https.
add_executable(soliva_delivery_kill_child ${CMAKE_CURRENT_LIST_DIR}/child/DeliveryKillChild.cpp)
target_link_libraries(soliva_delivery_kill_child PRIVATE soliva_services soliva_warnings)
soliva_test_suite(services/analytics/sdk/kill LABEL unit TIMEOUT 60 LINK PkgConfig::CPP_HTTPLIB OpenSSL::SSL
  Threads::Threads soliva_kit)
if(TARGET test_services_analytics_sdk_kill)
  add_dependencies(test_services_analytics_sdk_kill soliva_store_kill_child soliva_delivery_kill_child)
  target_compile_definitions(test_services_analytics_sdk_kill PRIVATE
    SOLIVA_STORE_KILL_CHILD="$<TARGET_FILE:soliva_store_kill_child>"
    SOLIVA_DELIVERY_KILL_CHILD="$<TARGET_FILE:soliva_delivery_kill_child>")
endif()
