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
