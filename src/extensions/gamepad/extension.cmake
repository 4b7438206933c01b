include(${CMAKE_SOURCE_DIR}/src/extensions/QuorbleExtension.cmake)
quorble_extension(xq_xinput ${ext_sources})
