# varnook_add_test(name SOURCES a.cpp ... LIBS lib ... [TIMEOUT s] [ENV K=V ...])
# One QtTest class per executable; every test runs offscreen with a HOME of its own, and a failed
# soft assertion aborts it.
function(varnook_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    add_executable(${name} ${T_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    target_link_libraries(${name} PRIVATE ${T_LIBS} varnook_testsupport Qt5::Test)
    add_test(NAME ${name} COMMAND ${name})
    set(home ${CMAKE_BINARY_DIR}/testhome/${name})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_RUNTIME_DIR=${home}/run;VARNOOK_SOFT_ASSERT=fatal;${T_ENV}")
endfunction()
