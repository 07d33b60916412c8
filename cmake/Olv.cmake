# How every target of the project is built. Each folder lists its sources by name
# and adds its targets through these functions, so that warnings, include folders
# and the CI modes are set per target and in one place:
#
#   olv_add_library(ordering OrderItem.cpp OrderItem.h)
#   target_link_libraries(ordering PUBLIC ui data money)
#
# Tests use olv_add_test (tests/CMakeLists.txt), which builds on olv_add_executable.

option(OLV_WARNINGS_AS_ERRORS "Fail the build on any compiler warning (CI sets it)" OFF)
option(OLV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

# Warnings, and the CI modes, for one target of ours.
function(olv_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(OLV_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(OLV_SANITIZE)
    # Any finding stops the program, so that a test reports it as a failure.
    set(sanitize -fsanitize=address,undefined -fno-sanitize-recover=all)
    target_compile_options(${target} PRIVATE ${sanitize} -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE ${sanitize})
  endif()
endfunction()

# A static library whose headers are included by their path from the top
# ("ui/Form.h"), by itself and by whatever links it.
function(olv_add_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  olv_target_defaults(${name})
endfunction()

function(olv_add_executable name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  olv_target_defaults(${name})
endfunction()
