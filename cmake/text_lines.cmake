# next_line(TEXT LINE): cuts the first line off the text held in the variable
# named TEXT, and sets LINE to it without its line end ("\n"; a "\r" before it
# stays). A file is read whole and taken a line at a time so: a CMake list of
# its lines would split a line at each ";" and join lines after a "]" or a
# line's last "\". (The names inside are the function's own, so that no
# caller's variable is hidden by one of them.)
function(next_line next_line_text next_line_line)
  string(FIND "${${next_line_text}}" "\n" next_line_end)
  if(next_line_end EQUAL -1)
    set(${next_line_line} "${${next_line_text}}" PARENT_SCOPE)
    set(${next_line_text} "" PARENT_SCOPE)
  else()
    string(SUBSTRING "${${next_line_text}}" 0 ${next_line_end} next_line_first)
    math(EXPR next_line_end "${next_line_end} + 1")
    string(SUBSTRING "${${next_line_text}}" ${next_line_end} -1 next_line_rest)
    set(${next_line_line} "${next_line_first}" PARENT_SCOPE)
    set(${next_line_text} "${next_line_rest}" PARENT_SCOPE)
  endif()
endfunction()
