# The built-in documents resources/<category>/<name>.json become a constant table
# compiled into the program. The table lists them by category, then name, in
# ascending byte order.
set(RV_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResources.cmake)

function(rv_add_resource_library target root)
  file(GLOB docs CONFIGURE_DEPENDS RELATIVE ${root} ${root}/*/*.json)
  list(SORT docs COMPARE STRING)
  set(listFile ${CMAKE_CURRENT_BINARY_DIR}/documents.txt)
  string(REPLACE ";" "\n" listText "${docs}")
  file(CONFIGURE OUTPUT ${listFile} CONTENT "${listText}\n")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/BuiltinDocuments.cpp)
  set(deps)
  foreach(doc IN LISTS docs)
    list(APPEND deps ${root}/${doc})
  endforeach()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DLIST=${listFile} -DOUT=${out} -P ${RV_EMBED_SCRIPT}
    DEPENDS ${deps} ${listFile} ${RV_EMBED_SCRIPT}
    COMMENT "Embedding built-in documents"
    VERBATIM)
  add_library(${target} STATIC ${out})
  target_link_libraries(${target} PUBLIC rv_model)
  rv_configure_target(${target})
endfunction()
