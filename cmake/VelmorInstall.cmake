# Installs the libraries, their public headers and an exported CMake package,
# so that another project can do find_package(VelmorGauge) and link Velmor::gauge.
include(CMakePackageConfigHelpers)

install(TARGETS velmor_platform velmor_gauge EXPORT VelmorGaugeTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/gauge/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(VELMOR_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/VelmorGauge)
install(EXPORT VelmorGaugeTargets NAMESPACE Velmor:: DESTINATION ${VELMOR_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VelmorGaugeConfig.cmake.in
  ${PROJECT_BINARY_DIR}/VelmorGaugeConfig.cmake INSTALL_DESTINATION ${VELMOR_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VelmorGaugeConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VelmorGaugeConfig.cmake
  ${PROJECT_BINARY_DIR}/VelmorGaugeConfigVersion.cmake DESTINATION ${VELMOR_CMAKE_DIR})
