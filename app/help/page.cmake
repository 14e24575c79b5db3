# Assembles one help page: the page's body (pages/<name>.html, starting with its <h1> heading) in
# the frame every page shares (page.html.in: head, style sheet and the links between the pages).
# The heading is the page's title.
#   cmake -D BODY=<body> -D FRAME=<page.html.in> -D OUTPUT=<page> -P page.cmake
file(READ "${BODY}" BODY)
if(NOT BODY MATCHES "^<h1>([^<]+)</h1>")
  message(FATAL_ERROR "${OUTPUT}: the body does not start with its <h1> heading")
endif()
set(TITLE "${CMAKE_MATCH_1}")
if(NOT TITLE STREQUAL "Pelorin Help")
  string(APPEND TITLE " - Pelorin Help")
endif()
configure_file("${FRAME}" "${OUTPUT}" @ONLY)
