# Reads tests/program_face.txt, the program's face as the tests expect it.
# program_face_read(FILE) sets, for each NAME in it, program_face_NAME to
# the first field of its first entry, program_face_NAME_COUNT to its number
# of entries and program_face_NAME_<i> (from 1) to the fields of its i-th,
# a list; and program_face_names to the names. A line that is no entry, or a
# menu number with no line of the menu of its own, stops with its line.
# program_face_header(FILE OUT) writes OUT, a C++ header that holds the
# entries as data, for tests/program_text.h.

function(program_face_read file)
  file(STRINGS ${file} lines)
  set(names "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REPLACE "\r" "" line "${line}")
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(NOT line MATCHES "^([a-z_]+)(( \"[^\"]*\")+)$")
      message(FATAL_ERROR "${file}:${number}: not NAME \"FIELD\" ...: ${line}")
    endif()
    set(name ${CMAKE_MATCH_1})
    set(raw "${CMAKE_MATCH_2}")
    string(REGEX MATCHALL "\"[^\"]*\"" quoted "${raw}")
    set(fields "")
    foreach(field IN LISTS quoted)
      string(REGEX REPLACE "^\"(.*)\"$" "\\1" field "${field}")
      list(APPEND fields "${field}")
    endforeach()
    if(NOT DEFINED count_${name})
      set(count_${name} 0)
      list(APPEND names ${name})
      list(GET fields 0 first)
      set(program_face_${name} "${first}" PARENT_SCOPE)
    endif()
    math(EXPR count_${name} "${count_${name}} + 1")
    set(program_face_${name}_${count_${name}} "${fields}" PARENT_SCOPE)
    set(program_face_${name}_${count_${name}} "${fields}")
    set(program_face_${name}_COUNT ${count_${name}} PARENT_SCOPE)
    set(line_of_${name}_${count_${name}} ${number})
    # As C++: each field a raw string literal.
    string(REGEX REPLACE " \"([^\"]*)\"" " R\"face(\\1)face\"," raw "${raw}")
    string(APPEND cxx "    {\"${name}\", {${raw}}},\n")
  endforeach()
  set(program_face_names "${names}" PARENT_SCOPE)
  set(program_face_cxx "${cxx}" PARENT_SCOPE)
  # Every number the menu offers has its line there.
  set(numbers "")
  foreach(i RANGE 1 ${count_conversion})
    list(GET program_face_conversion_${i} 0 n)
    list(APPEND numbers "${n}|${line_of_conversion_${i}}")
  endforeach()
  list(GET program_face_exit_number_1 0 n)
  list(APPEND numbers "${n}|${line_of_exit_number_1}")
  foreach(entry IN LISTS numbers)
    string(REGEX MATCH "^[^|]*" n "${entry}")
    string(REGEX REPLACE "^[^|]*\\|" "" at "${entry}")
    set(found FALSE)
    foreach(i RANGE 1 ${count_menu_line})
      string(FIND "${program_face_menu_line_${i}}" "${n} -> " start)
      if(start EQUAL 0)
        set(found TRUE)
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "${file}:${at}: the menu has no line for the number ${n}")
    endif()
  endforeach()
endfunction()

function(program_face_header file out)
  program_face_read(${file})
  file(WRITE ${out}.new "// Made by the build from tests/program_face.txt.
#include <string>
#include <vector>
struct program_face_entry {
    const char* name;
    std::vector<std::string> fields;
};
inline const program_face_entry program_face_entries[] = {
${program_face_cxx}};
")
  file(COPY_FILE ${out}.new ${out} ONLY_IF_DIFFERENT)
  file(REMOVE ${out}.new)
endfunction()
