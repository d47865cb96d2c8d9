# The libraries that a build of their own makes before the project's (cmake/android-standin/, cmake/web-libraries/),
# handed over in a manifest: each library's include folders and its archives in link order, as variables
# <PREFIX>_<NAME>_INCLUDE and <PREFIX>_<NAME>_LIBRARIES.

# In the libraries' build: appends to drev_manifest the entry of library NAME, its headers INCLUDE and the
# archives of the targets that follow, in link order.
function(drev_manifest_entry prefix name include)
  set(archives "")
  foreach(target ${ARGN})
    list(APPEND archives "$<TARGET_FILE:${target}>")
  endforeach()
  string(APPEND drev_manifest "set(${prefix}_${name}_INCLUDE \"${include}\")\n"
         "set(${prefix}_${name}_LIBRARIES \"${archives}\")\n")
  set(drev_manifest "${drev_manifest}" PARENT_SCOPE)
endfunction()

# In the project's build, after the manifest is included: pairs of a library NAME and the imported target to make
# of its headers and archives, under the name the project links it by.
function(drev_manifest_targets prefix)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs name target)
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${${prefix}_${name}_INCLUDE}"
                          INTERFACE_LINK_LIBRARIES "${${prefix}_${name}_LIBRARIES}")
  endwhile()
endfunction()
