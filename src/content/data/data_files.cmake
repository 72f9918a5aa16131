#Embeds every file under data / into ruvu_content, so the desktop and web builds read the same
#designer files without any file IO.The text is regenerated whenever a data file changes.
file(GLOB_RECURSE ruvu_data_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
set(ruvu_data_cpp ${CMAKE_CURRENT_BINARY_DIR}/generated/embedded_data.cpp)
add_custom_command(
  OUTPUT ${ruvu_data_cpp}
  COMMAND ${CMAKE_COMMAND} -DDATA_DIR=${PROJECT_SOURCE_DIR}/data -DOUTPUT=${ruvu_data_cpp}
          -P ${CMAKE_CURRENT_LIST_DIR}/embed_data.cmake
  DEPENDS ${ruvu_data_files} ${CMAKE_CURRENT_LIST_DIR}/embed_data.cmake
  COMMENT "Embedding data/"
  VERBATIM)
target_sources(ruvu_content PRIVATE ${ruvu_data_cpp})
