# Runs a fuzzer briefly: writes its seeds, then fuzzes for a few
# seconds. Fails when the fuzzer finds a crash.
file(REMOVE_RECURSE ${CORPUS})
execute_process(COMMAND ${FUZZER} --make-seeds=${CORPUS} RESULT_VARIABLE seeds)
if(NOT seeds EQUAL 0)
  message(FATAL_ERROR "the fuzzer could not write its seeds (${seeds})")
endif()
execute_process(COMMAND ${FUZZER} -max_total_time=5 -timeout=20 -rss_limit_mb=2048 -max_len=65536 ${CORPUS}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzzer stopped with ${result}")
endif()
