include(${CMAKE_SOURCE_DIR}/src/extensions/QuorbleExtension.cmake)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
find_package(Cups REQUIRED)

# The layout and the page drawing, tested on their own (tests/extensions).
add_library(xq_printer_page STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ReceiptLayout.cpp ${CMAKE_CURRENT_LIST_DIR}/ReceiptPage.cpp)
target_include_directories(xq_printer_page PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(xq_printer_page PUBLIC PkgConfig::CAIRO)
set_target_properties(xq_printer_page PROPERTIES POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

quorble_extension(xq_printer ${CMAKE_CURRENT_LIST_DIR}/ReceiptPrinter.cpp)
target_link_libraries(xq_printer PRIVATE xq_printer_page Cups::Cups Threads::Threads)
# A print job that outlives its bounded wait at shutdown keeps running in the
# library's code: the library is never unmapped.
target_link_options(xq_printer PRIVATE -Wl,-z,nodelete)
