# Run after a test program is built (cmake -P): lists its tests and writes TEST_FILE, a ctest
# file with one test per group of at most CHUNK tests of the same suite, each run in one process
# with a --gtest_filter of its own. A process start of a sanitizer build costs more than most
# tests, so one per test would spend most of a run starting processes.
#
# Variables: TEST_EXECUTABLE, TEST_LABEL, TEST_FILE, CHUNK, WORKING_DIRECTORY.
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKING_DIRECTORY}"
                OUTPUT_VARIABLE listing
                ERROR_VARIABLE errors
                RESULT_VARIABLE result
                TIMEOUT 60)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${errors}")
endif()

# "Suite." lines, then "  Test" lines; a parameter's value follows "  # ", taken off before the
# text is cut into lines (it may hold any character).
string(REGEX REPLACE "  # [^\n]*" "" listing "${listing}")
string(REGEX REPLACE "[;\\[\\]]" "_" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(text "")
set(suite "")
set(chunk "")
set(count 0)
set(part 0)
macro(flush_chunk)
    if(count GREATER 0)
        math(EXPR part "${part} + 1")
        string(JOIN ":" filter ${chunk})
        set(name "${suite}group${part}")
        string(APPEND text
               "add_test([=[${name}]=] [=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${filter}]=])\n"
               "set_tests_properties([=[${name}]=] PROPERTIES LABELS [=[${TEST_LABEL}]=] "
               "WORKING_DIRECTORY [=[${WORKING_DIRECTORY}]=])\n")
    endif()
    set(chunk "")
    set(count 0)
endmacro()

foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ].*)\\.$")
        flush_chunk()
        set(suite "${CMAKE_MATCH_1}.")
        set(part 0)
    elseif(line MATCHES "^  ([^ ]+)$")
        set(test "${CMAKE_MATCH_1}")
        if(suite MATCHES "^DISABLED_" OR test MATCHES "^DISABLED_")
            continue()
        endif()
        if(count EQUAL CHUNK)
            flush_chunk()
        endif()
        # A '-' would start the filter's negative patterns: '?' stands for it.
        string(REPLACE "-" "?" test "${test}")
        list(APPEND chunk "${suite}${test}")
        math(EXPR count "${count} + 1")
    endif()
endforeach()
flush_chunk()
file(WRITE "${TEST_FILE}" "${text}")
