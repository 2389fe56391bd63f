# Makes the test run's shared data folders with the administration tool: the seed alone, and the
# seed with the demo rows of the day the demo tests count from (support/TestDataFolders.h).
foreach(kind seed demo)
  file(REMOVE_RECURSE ${FOLDER}/${kind})
endforeach()
execute_process(COMMAND ${ADMIN} init ${FOLDER}/seed COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${ADMIN} init ${FOLDER}/demo --demo --date 2024-01-29 COMMAND_ERROR_IS_FATAL ANY)
