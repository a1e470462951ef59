# The mobile outbox under SIGKILL: a child that tracks hits and delivers them to the test's collector over https.
add_executable(soliva_outbox_kill_child ${CMAKE_CURRENT_LIST_DIR}/child/OutboxKillChild.cpp)
target_link_libraries(soliva_outbox_kill_child PRIVATE soliva_platform soliva_warnings)
soliva_test_suite(platform/ext/analytics/kill LABEL net TIMEOUT 60 LINK soliva_kit)
if(TARGET test_platform_ext_analytics_kill)
  add_dependencies(test_platform_ext_analytics_kill soliva_outbox_kill_child)
  target_compile_definitions(test_platform_ext_analytics_kill PRIVATE
    SOLIVA_OUTBOX_KILL_CHILD="$<TARGET_FILE:soliva_outbox_kill_child>")
endif()
