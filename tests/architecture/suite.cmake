# The include structure of src/.
soliva_test_suite(architecture LABEL unit)
target_compile_definitions(test_architecture PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
