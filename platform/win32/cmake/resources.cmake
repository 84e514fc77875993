# win32_embed_resources(<target> <list-file>)
#
# Embeds files into a program as Windows resources. Each line of the list file is
#   <id> <TYPE> <language> <path>
# where <id> and <TYPE> are numbers or names (RCDATA, MANIFEST, HTML, ICON, BITMAP, VERSION
# stand for the standard numeric types), <language> is a decimal language id (2052, 1033 ...)
# and <path> is relative to the list file's folder or absolute (generated files too; the
# program is rebuilt when one changes). Lines starting with # are comments. An ICON line
# names an .ico file: on Windows it becomes an icon group with its images; here its bytes
# are kept as they are.
#
# Elsewhere than Windows the bytes are placed in the program with the assembler's .incbin
# (fast for files of hundreds of megabytes) and a table registered at start-up lets
# FindResourceW, SizeofResource, LoadResource and LockResource find them. On Windows the same
# list becomes the program's .rc file.
set(WIN32LAYER_RESOURCE_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../src CACHE INTERNAL "")

function(_win32_resource_type_number type out)
  set(names RCDATA MANIFEST HTML ICON BITMAP VERSION GROUP_ICON)
  set(numbers 10 24 23 3 2 16 14)
  list(FIND names ${type} index)
  if(index GREATER_EQUAL 0)
    list(GET numbers ${index} number)
    set(${out} ${number} PARENT_SCOPE)
  elseif(type MATCHES "^[0-9]+$")
    set(${out} ${type} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

function(win32_embed_resources target list_file)
  get_filename_component(list_file ${list_file} ABSOLUTE)
  get_filename_component(list_dir ${list_file} DIRECTORY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  file(STRINGS ${list_file} lines)
  string(MAKE_C_IDENTIFIER ${target} symbol_prefix)
  set(asm "")
  set(decls "")
  set(table "")
  set(rc "")
  set(depends "")
  set(index 0)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(NOT line MATCHES "^([^ \t]+)[ \t]+([^ \t]+)[ \t]+([0-9]+)[ \t]+(.+)$")
      message(FATAL_ERROR "${list_file}: cannot read resource line '${line}'")
    endif()
    set(id ${CMAKE_MATCH_1})
    set(type ${CMAKE_MATCH_2})
    set(language ${CMAKE_MATCH_3})
    set(path ${CMAKE_MATCH_4})
    if(NOT IS_ABSOLUTE ${path})
      set(path ${list_dir}/${path})
    endif()
    list(APPEND depends ${path})
    _win32_resource_type_number(${type} type_number)
    if(type_number STREQUAL "")
      set(type_field "L\"${type}\", 0")
    else()
      set(type_field "nullptr, ${type_number}")
    endif()
    if(id MATCHES "^[0-9]+$")
      set(name_field "nullptr, ${id}")
    else()
      set(name_field "L\"${id}\", 0")
    endif()
    set(begin "winres_${symbol_prefix}_${index}_begin")
    set(end "winres_${symbol_prefix}_${index}_end")
    string(APPEND asm "    \".globl ${begin}\\n.hidden ${begin}\\n.globl ${end}\\n.hidden ${end}\\n.balign 16\\n\"\n")
    string(APPEND asm "    \"${begin}:\\n.incbin \\\"${path}\\\"\\n${end}:\\n\"\n")
    string(APPEND decls "extern \"C\" __attribute__((visibility(\"hidden\"))) const unsigned char ${begin}[], ${end}[];\n")
    string(APPEND table "    {${type_field}, ${name_field}, ${language}, ${begin}, ${end}},\n")
    math(EXPR primary "${language} % 1024")
    math(EXPR sub "${language} / 1024")
    # In the .rc, ICON (an .ico file: the icon group and its images) and RCDATA are
    # statements; the other standard types are given by number, so the file is taken as is.
    if(type STREQUAL "ICON" OR type STREQUAL "RCDATA" OR type_number STREQUAL "")
      set(rc_type ${type})
    else()
      set(rc_type ${type_number})
    endif()
    string(APPEND rc "LANGUAGE ${primary}, ${sub}\n${id} ${rc_type} \"${path}\"\n")
    math(EXPR index "${index} + 1")
  endforeach()

  if(WIN32)
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
    file(WRITE ${generated}.new "// Generated from ${list_file} by win32_embed_resources.\n${rc}")
    set_source_files_properties(${generated} PROPERTIES OBJECT_DEPENDS "${depends}")
  else()
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
    file(WRITE ${generated}.new
      "// Generated from ${list_file} by win32_embed_resources: the program's resources.\n"
      "#include \"resources/embedded.h\"\n\n"
      "__asm__(\n    \".section .rodata.winlayer_resources,\\\"a\\\",@progbits\\n\"\n${asm}    \".previous\\n\");\n\n"
      "${decls}\n"
      "namespace {\n"
      "const winlayer::EmbeddedResource kResources[] = {\n${table}    {nullptr, 0, nullptr, 0, 0, nullptr, nullptr}};\n"
      "const winlayer::EmbeddedResourceTable kTable(kResources, ${index});\n"
      "}  // namespace\n")
    set_source_files_properties(${generated} PROPERTIES
      OBJECT_DEPENDS "${depends}"
      INCLUDE_DIRECTORIES ${WIN32LAYER_RESOURCE_SOURCE_DIR})
  endif()
  configure_file(${generated}.new ${generated} COPYONLY)
  target_sources(${target} PRIVATE ${generated})
endfunction()
