# The tutorial script on the game panel: its lessons, intros, hint and rules on a recording board, and on the real
# board.
soliva_test_suite(puzzle/tutorial LABEL unit)
target_compile_definitions(test_puzzle_tutorial PRIVATE SOLIVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
