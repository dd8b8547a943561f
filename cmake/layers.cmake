# Include views: the build keeps the order of the layers (src/layers.txt).
#
# Each library compiles against its own view, build/layers/<library>/, and
# not against src/. The view holds the library's own folder whole, and a
# link per public header (those at the top of the folder, not those in its
# internal/ folder) of every folder that src/layers.txt lets it use and that
# it links, directly or through another library, or that has headers only
# and so no library. The known exceptions add the headers they name, and
# those these include, to the libraries that have the exception. Includes are written as before ("store/data_set.h"); one against
# the order finds no file and does not compile.
#
# Tests, fuzz targets, benchmarks and the programs' main files, which stand
# above every layer, see the whole of src/. The generated headers
# (build_version.h) come with platform/core to all that use it.
#
# build/layers/links.txt lists the libraries' link lines, folder to folder,
# for tests/layers/check_links.sh.

set(VEL_LAYERS_FILE ${CMAKE_SOURCE_DIR}/src/layers.txt)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VEL_LAYERS_FILE})

# The list, read once: a tier number per folder, the converter's folders, and
# the exceptions as "FILE|HEADER".
file(STRINGS ${VEL_LAYERS_FILE} _vel_layer_lines)
set(_vel_tier 0)
set(VEL_TIER_FOLDERS)
set(VEL_CONVERT_USES)
set(VEL_LAYER_EXCEPTIONS)
foreach(_line IN LISTS _vel_layer_lines)
  if(_line MATCHES "^tier[ \t]+(.+)$")
    string(REGEX REPLACE "[ \t]+" ";" _folders "${CMAKE_MATCH_1}")
    foreach(_f IN LISTS _folders)
      string(MAKE_C_IDENTIFIER "${_f}" _id)
      set(VEL_TIER_OF_${_id} ${_vel_tier})
      list(APPEND VEL_TIER_FOLDERS ${_f})
    endforeach()
    math(EXPR _vel_tier "${_vel_tier} + 1")
  elseif(_line MATCHES "^convert[ \t]+(.+)$")
    string(REGEX REPLACE "[ \t]+" ";" VEL_CONVERT_USES "${CMAKE_MATCH_1}")
  elseif(_line MATCHES "^except[ \t]+([^ \t]+)[ \t]+([^ \t]+)[ \t]*$")
    list(APPEND VEL_LAYER_EXCEPTIONS "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
  elseif(NOT _line MATCHES "^[ \t]*(#.*)?$")
    message(FATAL_ERROR "${VEL_LAYERS_FILE}: unknown line: ${_line}")
  endif()
endforeach()

# The folder a header names ("platform/core/io.h" gives platform/core,
# "store/data_set.h" store); a file of the checkout (src/store/...,
# tools/convert/...) gives its folder the same way.
function(_vel_folder_of path out)
  string(REGEX REPLACE "^src/" "" path "${path}")
  if(path MATCHES "^tools/convert/")
    set(${out} tools/convert PARENT_SCOPE)
  elseif(path MATCHES "^(platform/[^/]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(path MATCHES "^([^/]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# Whether folder from may use folder to: its own, a lower tier, or for the
# converter one of its folders.
function(_vel_layer_allowed from to out)
  set(ok FALSE)
  string(MAKE_C_IDENTIFIER "${from}" _from)
  string(MAKE_C_IDENTIFIER "${to}" _to)
  if(from STREQUAL to)
    set(ok TRUE)
  elseif(from STREQUAL "tools/convert")
    if(to IN_LIST VEL_CONVERT_USES)
      set(ok TRUE)
    endif()
  elseif(DEFINED VEL_TIER_OF_${_from} AND DEFINED VEL_TIER_OF_${_to})
    if(VEL_TIER_OF_${_to} LESS VEL_TIER_OF_${_from})
      set(ok TRUE)
    endif()
  endif()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

# Makes target a library of folder (src/<folder>, or tools/convert): it
# compiles against its view, and its users that have no view of their own
# (tests, programs) see src/.
function(vel_layer target folder)
  set_property(TARGET ${target} PROPERTY VEL_LAYER_FOLDER ${folder})
  set_property(GLOBAL APPEND PROPERTY VEL_LAYER_TARGETS ${target})
  target_include_directories(${target} INTERFACE
    $<$<NOT:$<BOOL:$<TARGET_PROPERTY:VEL_LAYER_FOLDER>>>:${CMAKE_SOURCE_DIR}/src>)
endfunction()

# The layered libraries target links itself, without those outside the
# layers (curses, threads).
function(_vel_layer_links target out)
  get_target_property(_type ${target} TYPE)
  set(_all)
  if(NOT _type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(_l ${target} LINK_LIBRARIES)
    if(_l)
      list(APPEND _all ${_l})
    endif()
  endif()
  get_target_property(_l ${target} INTERFACE_LINK_LIBRARIES)
  if(_l)
    list(APPEND _all ${_l})
  endif()
  set(_deps)
  foreach(_d IN LISTS _all)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _d "${_d}")
    if(TARGET ${_d})
      get_target_property(_f ${_d} VEL_LAYER_FOLDER)
      if(_f AND NOT _d IN_LIST _deps)
        list(APPEND _deps ${_d})
      endif()
    endif()
  endforeach()
  set(${out} ${_deps} PARENT_SCOPE)
endfunction()

# Links header (as it is included) into view, unless a folder the view
# already holds has it, and the headers it includes the same way.
function(_vel_grant_header view visible header)
  _vel_folder_of("${header}" _g)
  if(_g IN_LIST visible OR EXISTS ${view}/${header} OR NOT EXISTS ${CMAKE_SOURCE_DIR}/src/${header})
    return()
  endif()
  get_filename_component(_dir ${view}/${header} DIRECTORY)
  file(MAKE_DIRECTORY ${_dir})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${header} ${view}/${header} SYMBOLIC)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/${header})
  file(STRINGS ${CMAKE_SOURCE_DIR}/src/${header} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(_i IN LISTS _includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" _i "${_i}")
    _vel_grant_header(${view} "${visible}" ${_i})
  endforeach()
endfunction()

# Builds every layered library's view, once all link lines are known, and
# writes build/layers/links.txt.
function(_vel_make_layer_views)
  get_property(_targets GLOBAL PROPERTY VEL_LAYER_TARGETS)
  # A folder of headers only has no library to link: whoever may use it
  # sees it.
  set(_header_only ${VEL_TIER_FOLDERS})
  foreach(_t IN LISTS _targets)
    get_target_property(_folder ${_t} VEL_LAYER_FOLDER)
    list(REMOVE_ITEM _header_only ${_folder})
  endforeach()
  set(_links "# from-folder to-folder from-library to-library\n")
  foreach(_t IN LISTS _targets)
    get_target_property(_folder ${_t} VEL_LAYER_FOLDER)
    _vel_layer_links(${_t} _direct)
    foreach(_d IN LISTS _direct)
      get_target_property(_df ${_d} VEL_LAYER_FOLDER)
      string(APPEND _links "${_folder} ${_df} ${_t} ${_d}\n")
    endforeach()
    # Every library it links, through others too.
    set(_closure)
    set(_todo ${_direct})
    while(_todo)
      list(POP_FRONT _todo _d)
      if(NOT _d IN_LIST _closure)
        list(APPEND _closure ${_d})
        _vel_layer_links(${_d} _more)
        list(APPEND _todo ${_more})
      endif()
    endwhile()
    set(_visible ${_folder})
    set(_uses)
    foreach(_d IN LISTS _closure)
      get_target_property(_df ${_d} VEL_LAYER_FOLDER)
      list(APPEND _uses ${_df})
    endforeach()
    foreach(_df IN LISTS _uses _header_only)
      _vel_layer_allowed(${_folder} ${_df} _ok)
      if(_ok AND NOT _df IN_LIST _visible)
        list(APPEND _visible ${_df})
      endif()
    endforeach()

    set(_view ${CMAKE_BINARY_DIR}/layers/${_t})
    file(REMOVE_RECURSE ${_view})
    file(MAKE_DIRECTORY ${_view})
    foreach(_g IN LISTS _visible)
      if(_g STREQUAL "tools/convert")
        continue()  # the converter's own headers are on its include path
      endif()
      if(_g STREQUAL _folder)
        get_filename_component(_dir ${_view}/${_g} DIRECTORY)
        file(MAKE_DIRECTORY ${_dir})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${_g} ${_view}/${_g} SYMBOLIC)
      else()
        file(GLOB _public CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${_g}/*.h)
        file(MAKE_DIRECTORY ${_view}/${_g})
        foreach(_h IN LISTS _public)
          get_filename_component(_name ${_h} NAME)
          file(CREATE_LINK ${_h} ${_view}/${_g}/${_name} SYMBOLIC)
        endforeach()
      endif()
    endforeach()

    # The known exceptions: one in a source file is the library's own; one
    # in a header goes to every library that sees the header's folder.
    foreach(_e IN LISTS VEL_LAYER_EXCEPTIONS)
      string(REPLACE "|" ";" _e "${_e}")
      list(GET _e 0 _file)
      list(GET _e 1 _header)
      _vel_folder_of(${_file} _ef)
      set(_has FALSE)
      if(_file MATCHES "\\.h$")
        if(_ef IN_LIST _visible)
          set(_has TRUE)
        endif()
      elseif(_ef STREQUAL _folder)
        set(_has TRUE)
      endif()
      if(_has)
        _vel_grant_header(${_view} "${_visible}" ${_header})
      endif()
    endforeach()

    get_target_property(_type ${_t} TYPE)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      target_include_directories(${_t} BEFORE PRIVATE ${_view})
      # A header keeps its own path in __FILE__, __builtin_FILE (the error
      # addresses come from it) and the debugging information.
      target_compile_options(${_t} PRIVATE -ffile-prefix-map=${_view}/=${CMAKE_SOURCE_DIR}/src/)
    endif()
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layers/links.txt "${_links}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _vel_make_layer_views)
