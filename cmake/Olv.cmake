# How every target of the project is built. Each folder lists its sources by name
# and adds its targets through these functions, so that warnings, include folders
# and the CI modes are set per target and in one place:
#
#   olv_add_library(fulfilment ShipOrder.cpp ShipOrder.h)
#   target_link_libraries(fulfilment PUBLIC common ui data)
#
# Tests use olv_add_test (tests/CMakeLists.txt), which builds on olv_add_executable.

option(OLV_WARNINGS_AS_ERRORS "Fail the build on any compiler warning (CI sets it)" OFF)
option(OLV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(OLV_SHARED_LIBS "Build the libraries shared, for the edit-build-test loop (the package links them statically)" OFF)

if(OLV_SHARED_LIBS)
  set(olv_library_type SHARED)
  # A change inside a library relinks that library only: the executables load it
  # when they start. A changed header still recompiles, and so relinks, its users.
  set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
  # The programs find these libraries in the build folder only; an installation
  # without them would not start.
  install(CODE [[message(FATAL_ERROR "This build links olv's libraries shared, for development; install from a build configured with -DOLV_SHARED_LIBS=OFF")]])
else()
  set(olv_library_type STATIC)
endif()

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

# A library, static unless OLV_SHARED_LIBS, whose headers are included by their
# path from the top ("ui/Form.h"), by itself and by whatever links it.
function(olv_add_library name)
  add_library(${name} ${olv_library_type} ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(OLV_SHARED_LIBS)
    # Each library links every library it uses, so that the link graph is the real one.
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
  endif()
  olv_target_defaults(${name})
endfunction()

function(olv_add_executable name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  olv_target_defaults(${name})
endfunction()
