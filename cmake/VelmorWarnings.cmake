# The project's compiler warnings, in one INTERFACE target that every target of
# the project links privately: libraries, the demo, tools, tests, benchmarks and
# examples alike. A new target takes them with
#
#   velmor_use_warnings(my_target)
#
# (the same as target_link_libraries(my_target PRIVATE $<BUILD_INTERFACE:velmor_warnings>);
# the BUILD_INTERFACE wrapper keeps the target out of the installed package,
# which static libraries would otherwise drag in as a link dependency).
#
# Headers of Qt, GoogleTest and Google Benchmark come in through imported
# targets, whose include directories are system directories: their contents do
# not warn. Code that Qt generates into the build tree (moc, rcc, QML type
# registration and cache loaders) is clean with every flag below; this is why
# -Wmissing-declarations is not among them (the QML generators define functions
# without a prior declaration).
#
# VELMOR_WERROR turns every warning into an error (CI builds with it on).
option(VELMOR_WERROR "Treat compiler warnings as errors" OFF)

set(VELMOR_WARNING_FLAGS
  -Wall -Wextra -Wpedantic -Wshadow
  -Wnon-virtual-dtor -Woverloaded-virtual -Wsuggest-override
  -Wold-style-cast -Wcast-qual -Wcast-align
  -Wformat=2 -Wundef -Wdouble-promotion -Wredundant-decls)
# GCC only.
set(VELMOR_GCC_WARNING_FLAGS -Wduplicated-cond -Wduplicated-branches -Wlogical-op)

add_library(velmor_warnings INTERFACE)
add_library(Velmor::warnings ALIAS velmor_warnings)
target_compile_options(velmor_warnings INTERFACE
  "$<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:${VELMOR_WARNING_FLAGS}>"
  "$<$<COMPILE_LANG_AND_ID:CXX,GNU>:${VELMOR_GCC_WARNING_FLAGS}>"
  $<$<BOOL:${VELMOR_WERROR}>:-Werror>)

function(velmor_use_warnings target)
  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:velmor_warnings>)
endfunction()

# At the end of the configure step: every target built from the project's own
# sources links velmor_warnings. Targets whose sources are all generated in the
# build tree (Qt's resource and QML cache libraries) are not the project's to
# judge. A target that was forgotten fails the configure step with VELMOR_WERROR
# and warns without it.
function(velmor_check_warnings)
  set(dirs ${CMAKE_SOURCE_DIR})
  set(missing "")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        continue()
      endif()
      get_target_property(sources ${target} SOURCES)
      get_target_property(source_dir ${target} SOURCE_DIR)
      set(own FALSE)
      foreach(src IN LISTS sources)
        if(src MATCHES "^\\$<" OR NOT src MATCHES "\\.(c|cc|cpp|cxx)$")
          continue()
        endif()
        cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${source_dir} NORMALIZE)
        cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${src}" NORMALIZE in_build)
        cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${src}" NORMALIZE in_source)
        if(in_source AND NOT in_build)
          set(own TRUE)
          break()
        endif()
      endforeach()
      get_target_property(links ${target} LINK_LIBRARIES)
      if(own AND NOT links MATCHES "velmor_warnings|Velmor::warnings")
        list(APPEND missing ${target})
      endif()
    endforeach()
  endwhile()
  if(missing)
    list(JOIN missing ", " names)
    set(severity WARNING)
    if(VELMOR_WERROR)
      set(severity FATAL_ERROR)
    endif()
    message(${severity} "Targets without the project's warning flags: ${names}. "
      "Call velmor_use_warnings(<target>) after creating each (cmake/VelmorWarnings.cmake).")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL velmor_check_warnings)
