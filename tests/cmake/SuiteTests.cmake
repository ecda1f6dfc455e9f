# Run by CTest when it starts (a TEST_INCLUDE_FILES script): registers the GoogleTest suites of one
# test binary as CTest entries, one per suite, named prefix + suite, so that `ctest -R pattern`
# selects suites by name. The instantiations of a parameterised or typed suite (Cases/Suite,
# Suite/0) belong to the entry of their suite. A suite of more than shard_size tests is split with
# gtest's own sharding into entries "Suite#1of3" and so on, so that one long suite doesn't hold up a
# parallel run. Every enabled test is in exactly one entry.
#
# Expects: binary, prefix, environment (the entries' ENVIRONMENT), shard_size, listing_cache (the
# file that keeps the entries until the binary, this script or the caller's parameters_file change).

if(NOT EXISTS "${binary}")
  add_test("${prefix}NOT_BUILT" "${binary}")
  return()
endif()

if(NOT EXISTS "${listing_cache}" OR NOT "${listing_cache}" IS_NEWER_THAN "${binary}"
   OR NOT "${listing_cache}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}"
   OR NOT "${listing_cache}" IS_NEWER_THAN "${parameters_file}")
  # The listing: "Suite." lines, each followed by its tests indented by two spaces; parameterised
  # names carry a "  # GetParam() = ..." comment, which goes before the text is split into lines.
  execute_process(COMMAND "${binary}" --gtest_list_tests
                  OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listing_result
                  TIMEOUT 60)
  if(NOT listing_result EQUAL 0)
    message(FATAL_ERROR "${binary} --gtest_list_tests failed (${listing_result}):\n${listing}\n${listing_errors}")
  endif()
  string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
  string(REPLACE ";" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")

  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      string(REGEX REPLACE "/[0-9]+$" "" base "${suite}")
      string(REGEX REPLACE "^.*/" "" base "${base}")
      set(suite_counted FALSE)
    elseif(line MATCHES "^  ([^ ]+)$" AND NOT suite STREQUAL "")
      if(CMAKE_MATCH_1 MATCHES "^DISABLED_" OR suite MATCHES "(^|/)DISABLED_")
        continue()
      endif()
      if(NOT DEFINED tests_of_${base})
        list(APPEND suites "${base}")
        set(tests_of_${base} 0)
        set(filter_of_${base} "")
      endif()
      if(NOT suite_counted)
        list(APPEND filter_of_${base} "${suite}.*")
        set(suite_counted TRUE)
      endif()
      math(EXPR tests_of_${base} "${tests_of_${base}} + 1")
    endif()
  endforeach()

  set(script "")
  foreach(base IN LISTS suites)
    list(JOIN filter_of_${base} ":" filter)
    math(EXPR shards "(${tests_of_${base}} + ${shard_size} - 1) / ${shard_size}")
    foreach(shard RANGE 1 ${shards})
      set(name "${prefix}${base}")
      set(shard_environment "${environment}")
      if(shards GREATER 1)
        string(APPEND name "#${shard}of${shards}")
        math(EXPR index "${shard} - 1")
        list(APPEND shard_environment "GTEST_TOTAL_SHARDS=${shards}" "GTEST_SHARD_INDEX=${index}")
      endif()
      # An entry that runs no test is a stale listing, not a pass.
      string(APPEND script
             "add_test([==[${name}]==] [==[${binary}]==] [==[--gtest_filter=${filter}]==])\n"
             "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT [==[${shard_environment}]==]"
             " FAIL_REGULAR_EXPRESSION [==[Running 0 tests from]==])\n")
    endforeach()
  endforeach()
  file(WRITE "${listing_cache}" "${script}")
endif()
include("${listing_cache}")
