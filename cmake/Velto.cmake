# Shared settings for our own targets: strict warnings, treated as errors.
function(velto_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers -Winvalid-pch)
endfunction()

# Precompiled headers, built once each and shared: the Qt headers nearly every
# file includes, for libraries (core) and for windows and tests (widgets). A
# target that uses one gets the same Qt modules and warnings, so the compiled
# header fits its flags (-Winvalid-pch says when it does not).
set(VELTO_PCH ON CACHE BOOL "Share precompiled Qt headers between targets")
set(VELTO_UNITY ON CACHE BOOL "Compile each library's sources in batches")
function(velto_pch_target name kind)
  add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/pch.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${kind}.h)
  velto_warnings(${name})
endfunction()
# Tests are compiled without optimisation: they build in half the time, and
# what they test is the libraries, which keep theirs. Their header is built the
# same way (a header must fit its users' optimisation).
set(VELTO_TEST_OPTIMISATION -O0)
if(VELTO_PCH)
  velto_pch_target(velto_pch_core core Qt6::Core Qt6::Gui)
  velto_pch_target(velto_pch_widgets widgets Qt6::Core Qt6::Gui Qt6::Widgets)
  velto_pch_target(velto_pch_tests widgets Qt6::Core Qt6::Gui Qt6::Widgets)
  target_compile_options(velto_pch_tests PRIVATE ${VELTO_TEST_OPTIMISATION})
endif()

# Uses the precompiled header of the kind given (core, widgets, or tests: the
# widgets one built without optimisation).
function(velto_use_pch target kind)
  if(VELTO_PCH)
    target_precompile_headers(${target} REUSE_FROM velto_pch_${kind})
  endif()
endfunction()

# velto_library(name SOURCES ... LINKS ... PRIVATE_LINKS ...): LINKS are what the
# library's headers need, PRIVATE_LINKS what only its sources use.
function(velto_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  velto_warnings(${name})
  # A library's sources are compiled a batch at a time: each Qt header and each
  # inline function once a batch, not once a file.
  if(VELTO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
  if("Qt6::Widgets" IN_LIST ARG_LINKS)
    velto_use_pch(${name} widgets)
  else()
    velto_use_pch(${name} core)
  endif()
endfunction()

# velto_test(name SOURCES ... LINKS ...): one Qt Test executable, run by ctest.
function(velto_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets velto_testsupport ${ARG_LINKS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  velto_warnings(${name})
  target_compile_options(${name} PRIVATE ${VELTO_TEST_OPTIMISATION})
  velto_use_pch(${name} tests)
  # A test's moc output is included by the test itself; the file autogen adds is
  # empty and would only pay for loading the header.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${name} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=*.debug=false"
    TIMEOUT 300)
endfunction()
